#include "panel/recognizer_refresh.h"

#include "panel/charset_recognizer.h"
#include "panel/panel_state.h"
#include "settings/settings_store.h"

void RefreshFromSettings() {
    SettingsRecord settings;
    LoadSettings(settings);
    PanelState.RecognitionDelay = float(settings.Delay) / 1000.0f;
    if (settings.IsNeedUpdate == 0) return;
    for (int32_t id = 0; id < CharsetCount; ++id)
        LoadStrokesFile(*GetCharsetRecognizer(id, true), WorkingStrokesFile(id));
    settings.IsNeedUpdate = 0;
    SaveSettings(settings);
}

#include "panel/recognizer_refresh.h"

#include "panel/charset_recognizer.h"
#include "panel/panel_state.h"
#include "settings/settings_store.h"

void RefreshFromSettings() {
    SettingsRecord settings;
    LoadSettings(settings);
    PanelState.RecognitionDelay = float(settings.Delay) / 1000.0f;
    // Recreated recognizers would lose the points of a stroke being written or decided; the
    // reload waits for the paint that follows its character.
    if (settings.IsNeedUpdate == 0 || PanelState.Writing) return;
    for (int32_t id = 0; id < CharsetCount; ++id)
        LoadStrokesFile(*GetCharsetRecognizer(id, true), WorkingStrokesFile(id));
    settings.IsNeedUpdate = 0;
    SaveSettings(settings);
}

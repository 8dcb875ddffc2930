#include "settings/default_files.h"

#include <platform/file.h>
#include <platform/verify.h>
#include <platform/window.h>

#include "settings/charsets.h"
#include "settings/settings_store.h"

namespace {

bool CanOpenForReading(LPCWSTR path) {
    PFILE* file = _wfopen(path, u"r");
    if (!file) return false;
    fclose(file);
    return true;
}

void RepairFile(LPCWSTR working, LPCWSTR defaultCopy) {
    if (!CanOpenForReading(working)) CopyFileW(defaultCopy, working, FALSE);
}

}  // namespace

void EnsureWorkingFiles() {
    for (const CharsetEntry& row : CharsetTable) {
        RepairFile(row.StrokesFile, row.DefaultStrokesFile);
        RepairFile(row.GlyphsFile, row.DefaultGlyphsFile);
    }
    RepairFile(HardCoreStrokesFile, HardCoreDefaultStrokesFile);
    RepairFile(HardCoreGlyphsFile, HardCoreDefaultGlyphsFile);
}

void RestoreCharsetDefaults(int32_t index) {
    // The dialog passes only rows it found by name.
    VERIFY(index >= 0 && index < CharsetTableSize);
    const int answer = MessageBoxW(
        GetForegroundWindow(),
        u"Вы действительно хотите восстановить исходные настройки для текущего набора символов?",
        u"Внимание!", MB_YESNO | MB_SETFOREGROUND);
    if (answer != IDYES) return;

    SettingsRecord settings;
    LoadSettings(settings);
    settings.IsNeedUpdate = 1;
    SaveSettings(settings);

    const CharsetEntry& row = CharsetTable[index];
    CopyFileW(row.DefaultGlyphsFile, row.GlyphsFile, FALSE);
    CopyFileW(row.DefaultStrokesFile, row.StrokesFile, FALSE);
}

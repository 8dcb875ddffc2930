// The panel's persistent settings: one fixed-size record kept as nine registry values under
// HKEY_CLASSES_ROOT "CLSID\{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}\Information".
//
// Every user loads a fresh record, changes what it needs and saves the whole record; nothing is
// cached between calls and every call opens and closes the key itself. Only Delay (milliseconds)
// and IsNeedUpdate (1: the working strokes files changed, reload the recognizers) steer anything;
// the other values are carried along unchanged. Failures are silent: a missing key loads the
// defaults and saves nothing.
#pragma once

#include <platform/wintypes.h>

inline constexpr int SettingsPathLength = 255;  // code units of a string field, NUL included

struct SettingsRecord {
    WCHAR RussianStrokes[SettingsPathLength];
    WCHAR LatinStrokes[SettingsPathLength];
    WCHAR NumberStrokes[SettingsPathLength];
    WCHAR HardCoreStrokes[SettingsPathLength];
    WCHAR PunctStrokes[SettingsPathLength];
    WCHAR MainDir[SettingsPathLength];
    DWORD CurrentLanguage;
    DWORD IsNeedUpdate;
    DWORD Delay;

    // A fresh record holds the defaults: the working strokes paths, the install folder, 0, 0, 250.
    SettingsRecord();
};

// The panel's class identifier in registry form, and the settings key below HKEY_CLASSES_ROOT.
extern const LPCWSTR VelopisClassIdText;
extern const LPCWSTR SettingsKeyPath;

// Fills the record from the registry; values that are missing or too long keep their field.
void LoadSettings(SettingsRecord& record);
// Writes all nine values into the existing key (string fields whole, 510 bytes each).
void SaveSettings(const SettingsRecord& record);
// Creates (or opens) the settings key; provisioning only, nothing in the panel's flows calls it.
void CreateSettingsKey();
// Saves a record of defaults; provisioning only.
void WriteDefaultSettings();

// The panel's persistent settings: one fixed-size record kept as nine registry values under
// HKEY_CLASSES_ROOT SettingsKeyPath (settings/class_id.h).
//
// Every user loads a fresh record, changes what it needs and saves the whole record; nothing is
// cached between calls and every call opens and closes the key itself. Only Delay (milliseconds)
// and IsNeedUpdate (1: the working strokes files changed, reload the recognizers) steer anything;
// the other values are carried along unchanged. Failures are silent: a missing key loads the
// defaults and saves nothing.
#pragma once

#include <platform/wintypes.h>

#include "settings/class_id.h"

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

// Fills the record from the registry; values that are missing or too long keep their field.
void LoadSettings(SettingsRecord& record);
// Writes all nine values into the existing key (string fields whole, 510 bytes each).
void SaveSettings(const SettingsRecord& record);
// Creates (or opens) the settings key; provisioning only, nothing in the panel's flows calls it.
void CreateSettingsKey();
// Saves a record of defaults; provisioning only.
void WriteDefaultSettings();

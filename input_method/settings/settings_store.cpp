#include "settings/settings_store.h"

#include <platform/registry.h>

#include <cstring>

namespace {

constexpr DWORD StringFieldBytes = SettingsPathLength * sizeof(WCHAR);  // 510

void CopyPath(WCHAR (&field)[SettingsPathLength], LPCWSTR text) {
    // The code units after the terminator are written to the registry too, so they are zero.
    std::memset(field, 0, sizeof field);
    for (int i = 0; i < SettingsPathLength - 1 && text[i]; ++i) field[i] = text[i];
}

void QueryString(HKEY key, LPCWSTR name, WCHAR (&field)[SettingsPathLength]) {
    // The value lands straight in the field, as many bytes as it holds: behind a shorter value
    // the field keeps what it held, and SaveSettings writes those code units back with it. The
    // read goes through a scratch copy so that a value that does not fit, or a failed read,
    // leaves the field exactly as it was; the last code unit stays a terminator so that a stored
    // value without one still ends inside the field.
    WCHAR scratch[SettingsPathLength];
    DWORD size = StringFieldBytes;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(scratch), &size) !=
            ERROR_SUCCESS ||
        size > StringFieldBytes)
        return;
    std::memcpy(field, scratch, size);
    field[SettingsPathLength - 1] = 0;
}

void QueryNumber(HKEY key, LPCWSTR name, DWORD& field) {
    // As a string: a value shorter than the field fills its leading bytes.
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size) ==
            ERROR_SUCCESS &&
        size <= sizeof value)
        std::memcpy(&field, &value, size);
}

void SetString(HKEY key, LPCWSTR name, const WCHAR (&field)[SettingsPathLength]) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(field), StringFieldBytes);
}

void SetNumber(HKEY key, LPCWSTR name, DWORD value) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The nine values, in the order SaveSettings writes them (a new key lists them so); each is a
// number or a path field of the record.
struct Field {
    LPCWSTR name;
    DWORD SettingsRecord::*number;
    WCHAR (SettingsRecord::*path)[SettingsPathLength];
};
constexpr Field Number(LPCWSTR name, DWORD SettingsRecord::*number) {
    return {name, number, nullptr};
}
constexpr Field Path(LPCWSTR name, WCHAR (SettingsRecord::*path)[SettingsPathLength]) {
    return {name, nullptr, path};
}
constexpr Field Fields[] = {
    Number(u"CurrentLanguage", &SettingsRecord::CurrentLanguage),
    Number(u"IsNeedUpdate", &SettingsRecord::IsNeedUpdate),
    Path(u"LatinStrokes", &SettingsRecord::LatinStrokes),
    Path(u"RussianStrokes", &SettingsRecord::RussianStrokes),
    Path(u"NumberStrokes", &SettingsRecord::NumberStrokes),
    Path(u"HardCoreStrokes", &SettingsRecord::HardCoreStrokes),
    Path(u"PunctStrokes", &SettingsRecord::PunctStrokes),
    Path(u"MainDir", &SettingsRecord::MainDir),
    Number(u"Delay", &SettingsRecord::Delay),
};

}  // namespace

SettingsRecord::SettingsRecord() {
    CopyPath(RussianStrokes, u"\\Program Files\\Velopis\\trov_strokes_rus.txt");
    CopyPath(LatinStrokes, u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
    CopyPath(NumberStrokes, u"\\Program Files\\Velopis\\trov_strokes_nums.txt");
    CopyPath(HardCoreStrokes, u"\\Program Files\\Velopis\\trov_strokes_hard.txt");
    CopyPath(PunctStrokes, u"\\Program Files\\Velopis\\trov_strokes_punct.txt");
    CopyPath(MainDir, u"\\Program Files\\Velopis");
    CurrentLanguage = 0;
    IsNeedUpdate = 0;
    Delay = 250;
}

void LoadSettings(SettingsRecord& record) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, SettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    for (const Field& field : Fields) {
        if (field.number)
            QueryNumber(key, field.name, record.*field.number);
        else
            QueryString(key, field.name, record.*field.path);
    }
    RegCloseKey(key);
}

void SaveSettings(const SettingsRecord& record) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, SettingsKeyPath, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    for (const Field& field : Fields) {
        if (field.number)
            SetNumber(key, field.name, record.*field.number);
        else
            SetString(key, field.name, record.*field.path);
    }
    RegCloseKey(key);
}

void CreateSettingsKey() {
    HKEY classKey = nullptr;
    RegOpenKeyExW(HKEY_CLASSES_ROOT, ClassKeyPath, 0, KEY_ALL_ACCESS, &classKey);
    HKEY information = nullptr;
    DWORD disposition = 0;
    RegCreateKeyExW(classKey, u"Information", 0, nullptr, 0, KEY_WRITE, nullptr, &information,
                    &disposition);
    if (information) RegCloseKey(information);
    if (classKey) RegCloseKey(classKey);
}

void WriteDefaultSettings() {
    const SettingsRecord defaults;
    SaveSettings(defaults);
}

// The panel's COM class id, and the registry keys named by it: the class key under
// HKEY_CLASSES_ROOT\CLSID that registration writes, its InProcServer32 key that names the module,
// and its Information key that holds the settings. The registry form keeps the lower-case "4e00"
// the product has always written.
#pragma once

#include <platform/wintypes.h>

// {4DFF1B75-D7BF-4E00-8D94-86018DC5D8D4}
inline constexpr CLSID CLSID_VelopisInputMethod = {
    0x4DFF1B75, 0xD7BF, 0x4E00, {0x8D, 0x94, 0x86, 0x01, 0x8D, 0xC5, 0xD8, 0xD4}};

#define VELOPIS_CLASS_ID_TEXT u"{4DFF1B75-D7BF-4e00-8D94-86018DC5D8D4}"

// The class id in registry form, with braces.
inline constexpr WCHAR VelopisClassIdText[] = VELOPIS_CLASS_ID_TEXT;
// Paths below HKEY_CLASSES_ROOT.
inline constexpr WCHAR ClassKeyPath[] = u"CLSID\\" VELOPIS_CLASS_ID_TEXT;
inline constexpr WCHAR ServerKeyPath[] = u"CLSID\\" VELOPIS_CLASS_ID_TEXT u"\\InProcServer32";
inline constexpr WCHAR SettingsKeyPath[] = u"CLSID\\" VELOPIS_CLASS_ID_TEXT u"\\Information";

#undef VELOPIS_CLASS_ID_TEXT

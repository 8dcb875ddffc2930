// The parsed form of a dialog template (the text format of <platform/dialog.h>).
#pragma once

#include <platform/wintypes.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::dialogs {

struct ControlTemplate {
    std::u16string text;
    int id = 0;
    std::u16string class_name;  // STATIC, BUTTON, EDIT, COMBOBOX as the registered class names
    DWORD style = 0;            // WS_CHILD included
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD style = 0;
    std::u16string caption;
    int font_size = 8;
    std::u16string font_name = u"System";
    std::vector<ControlTemplate> controls;
};

struct ParseResult {
    std::optional<DialogTemplate> dialog;
    std::string error;  // "line N: what", when dialog is empty
};

// Parses at most `max_bytes` bytes of `text`, stopping at the closing END or at a zero byte.
ParseResult ParseDialogTemplate(const char* text, size_t max_bytes);

// The style value of one name (WS_VISIBLE, SS_CENTER ...), if it is known.
std::optional<DWORD> StyleByName(const std::string& name);

}  // namespace platform::dialogs

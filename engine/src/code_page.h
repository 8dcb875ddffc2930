// The 8-bit text of the handheld's system code page, Windows-1251 (Latin and Cyrillic).
#pragma once

namespace trov {

// The Windows-1251 byte of a UTF-16 code unit; "?" for a unit the code page lacks and for 0,
// so that comment lines never hold a NUL byte.
char to_code_page_1251(char16_t unit);

}  // namespace trov

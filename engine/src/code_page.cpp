#include "code_page.h"

#include <array>

namespace trov {

namespace {

// Bytes 0x80..0xBF of Windows-1251; 0x98 is unassigned (0 here).
constexpr std::array<char16_t, 64> upper_punctuation = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    0,         u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

}  // namespace

char to_code_page_1251(char16_t unit) {
    if (unit >= 1 && unit <= 0x7F) {
        return static_cast<char>(unit);
    }
    if (unit >= u'\u0410' && unit <= u'\u044F') {  // А..я are 0xC0..0xFF in order
        return static_cast<char>(0xC0 + (unit - u'\u0410'));
    }
    for (std::size_t i = 0; i < upper_punctuation.size(); ++i) {
        if (unit != 0 && upper_punctuation[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

}  // namespace trov

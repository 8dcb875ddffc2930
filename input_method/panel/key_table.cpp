#include "panel/key_table.h"

const int32_t RowBounds[KeyRowCount + 1] = {0, 20, 40, 60, 79};

namespace {

constexpr KeyRecord Vk(BYTE vk, int32_t left, int32_t flags = KEYF_SENDVK) {
    return {vk, 0, 0, flags, left};
}
constexpr KeyRecord Ch(BYTE vk, int32_t ch, int32_t left) {
    return {vk, ch, ch, 0, left};
}
constexpr KeyRecord End() {
    return {KeyRowEnd, 0, 0, 0, 239};
}
constexpr KeyRecord ViewSwitch(int32_t left) {
    return {ViewSwitchVk, 0, 0, KEYF_SENDVK | KEYF_REDRAWALL, left};
}

}  // namespace

const KeyRecord KeyTable[2][KeyRowCount][KeyRowCapacity] = {
    // WritingView: the button column from x = 204.
    {
        {Vk(0x08, 204), End()},
        {Vk(0x25, 204), Vk(0x27, 222), End()},
        {Ch(0x0D, 13, 204), Vk(0x20, 222), End()},
        {Ch(LanguageKeyVk, u'?', 204), ViewSwitch(222), End()},
    },
    // KeyboardView: twelve keys of 20 pixels a row.
    {
        {Ch(0x7E, u'~', 0), Ch(0x31, u'!', 20), Ch(0x32, u'@', 40), Ch(0x33, u'#', 60),
         Ch(0x34, u'$', 80), Ch(0x35, u'%', 100), Ch(0x36, u'^', 120), Ch(0x37, u'&', 140),
         Ch(0x38, u'*', 160), Ch(0x39, u'(', 180), Ch(0x30, u')', 200), Ch(0x50, 0x00B6, 220),
         End()},
        {Ch(0x60, u'`', 0),
         Ch(0x52, 0x00AE, 20),
         Ch(0xBC, u',', 40),
         {0xBE, u'.', u'>', 0, 60},
         Ch(0xBA, u':', 80),
         Ch(0x3F, u'?', 100),
         Ch(0xDE, u'"', 120),
         Ch(0xDB, u'{', 140),
         Ch(0xDD, u'}', 160),
         Ch(0xDC, u'|', 180),
         Ch(0xBD, u'_', 200),
         Ch(0xBB, u'+', 220),
         End()},
        {Ch(0x09, 0x0009, 0), Ch(0x43, 0x00A9, 20), Ch(0x4D, u'<', 40), Ch(0x42, u'>', 60),
         Ch(0x54, u';', 80), Ch(0xBF, u'/', 100), Ch(0x4B, u'\'', 120), Ch(0xDB, u'[', 140),
         Ch(0xDD, u']', 160), Ch(0x53, u'\\', 180), Ch(0x48, u'-', 200), Ch(0x45, u'=', 220),
         End()},
        {Ch(0x54, 0x2026, 0), Ch(0x4B, 0x00BA, 20), Ch(0x4C, 0x00AB, 40), Ch(0x52, 0x00BB, 60),
         Ch(0x44, 0x00A2, 80), Ch(0x45, 0x00A7, 100), Ch(0x56, 0x00A1, 120), Ch(0x57, 0x00BF, 140),
         Ch(0x55, 0x20AC, 160), Ch(0x59, 0x00A3, 180), Ch(0x4A, 0x00A5, 200), ViewSwitch(220),
         End()},
    },
};

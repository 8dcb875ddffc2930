#include "panel/key_maps.h"

#include <cstddef>

namespace {

// Every letter with an entry lies below U+0460, so a plain table indexed by the code unit is both
// the smallest and the fastest map.
constexpr size_t MapSize = 0x460;
BYTE VirtualKeys[MapSize];
WCHAR Capitals[MapSize];

constexpr char16_t LatinLetters[] = u"abcdefghijklmnopqrstuvwxyz";
constexpr char16_t LatinCapitals[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The Cyrillic letters in the order of their keys on the Russian keyboard: the first 26 sit on
// the Latin letters A to Z, the other seven on punctuation and digit keys.
constexpr char16_t CyrillicLetters[] = u"фисвуапршолдьтщзйкыегмцчнябюёэхъж";
constexpr char16_t CyrillicCapitals[] = u"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯБЮЁЭХЪЖ";
constexpr BYTE CyrillicExtraKeys[7] = {0xBA, 0xDE, 0x32, 0x37, 0xBF, 0x3F, 0x38};

static_assert(sizeof(LatinLetters) / sizeof(char16_t) == 27);
static_assert(sizeof(CyrillicLetters) / sizeof(char16_t) == 34);
static_assert(sizeof(CyrillicCapitals) / sizeof(char16_t) == 34);

}  // namespace

void BuildKeyMaps() {
    for (int i = 0; i < 26; ++i) {
        VirtualKeys[LatinLetters[i]] = BYTE(0x41 + i);
        Capitals[LatinLetters[i]] = LatinCapitals[i];
    }
    for (int i = 0; i < 33; ++i) {
        VirtualKeys[CyrillicLetters[i]] = i < 26 ? BYTE(0x41 + i) : CyrillicExtraKeys[i - 26];
        Capitals[CyrillicLetters[i]] = CyrillicCapitals[i];
    }
}

BYTE VirtualKeyMap(WCHAR c) {
    return c < MapSize ? VirtualKeys[c] : 0;
}

WCHAR UpperCaseMap(WCHAR c) {
    return c < MapSize && Capitals[c] != 0 ? Capitals[c] : c;
}

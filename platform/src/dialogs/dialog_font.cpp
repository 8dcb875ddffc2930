#include "dialog_font.h"

#include <platform/control/inspection.h>
#include <platform/gdi.h>

#include <algorithm>

namespace platform::dialogs {

HFONT CreateDialogFont(int point_size, const std::u16string& face) {
    LOGFONTW font{};
    font.lfHeight = -(point_size * kScreenDpi + 36) / 72;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.begin(), n, font.lfFaceName);
    return CreateFontIndirectW(&font);
}

SIZE DialogBaseUnits(HFONT font) {
    static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, kLetters, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    // Fall back on the common 4 by 8 cell if the font reports nothing, so sizes never vanish.
    LONG cx = extent.cx > 0 ? (extent.cx / 26 + 1) / 2 : 4;
    LONG cy = metrics.tmHeight > 0 ? metrics.tmHeight : 8;
    return SIZE{cx, cy};
}

}  // namespace platform::dialogs

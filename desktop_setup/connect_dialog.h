// The connection dialog's resource number and control ids; connect_dialog.dlg names its
// controls by them (velopis_resolve_dialog).
#pragma once

namespace connect_dialog {
inline constexpr int Resource = 101;
inline constexpr int CancelButton = 2;  // the system's IDCANCEL
inline constexpr int ProgressBar = 1000;
}  // namespace connect_dialog

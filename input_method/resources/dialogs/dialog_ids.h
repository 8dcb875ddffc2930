// The editors' dialogs: each template's resource number and the ids of its controls, one
// namespace per template (settings.dlg: settings_dialog, ...). The templates beside this header
// name their controls by these names, or -1 for a label nothing addresses; the build writes the
// numbers in (dialogs.cmake) and fails on a name that is not here, so a template and the code
// that drives it cannot disagree.
#pragma once

namespace settings_dialog {
inline constexpr int Resource = 103;
inline constexpr int CharsetCombo = 1000;
inline constexpr int EditButton = 1001;
inline constexpr int RestoreButton = 1002;
inline constexpr int ExitButton = 1003;
inline constexpr int CharsetCaption = 1004;
inline constexpr int DelayCaption = 1005;
inline constexpr int Rule = 1006;
inline constexpr int DelaySlider = 1027;
inline constexpr int ShortestCaption = 1028;
inline constexpr int AboutText = 1030;
}  // namespace settings_dialog

namespace add_symbol_dialog {
inline constexpr int Resource = 104;
inline constexpr int Prompt = 1004;
inline constexpr int OkButton = 1008;
inline constexpr int CancelButton = 1009;
inline constexpr int SymbolField = 1023;
}  // namespace add_symbol_dialog

namespace edit_symbol_dialog {
inline constexpr int Resource = 105;
inline constexpr int OkButton = 1003;
inline constexpr int SymbolCaption = 1004;
inline constexpr int CounterCaption = 1005;
inline constexpr int Counter = 1006;
inline constexpr int AddButton = 1016;
inline constexpr int RedrawButton = 1017;
inline constexpr int DeleteButton = 1018;
inline constexpr int PreviousButton = 1020;
inline constexpr int NextButton = 1021;
inline constexpr int SymbolLabel = 1022;
}  // namespace edit_symbol_dialog

namespace symbol_editor_dialog {
inline constexpr int Resource = 106;
inline constexpr int OkButton = 1003;
inline constexpr int SetCaption = 1004;
inline constexpr int SymbolCaption = 1005;
inline constexpr int AddButton = 1010;
inline constexpr int EditButton = 1011;
inline constexpr int DeleteButton = 1012;
inline constexpr int SymbolCombo = 1014;
inline constexpr int SetName = 1015;
}  // namespace symbol_editor_dialog

namespace stroke_editor_dialog {
inline constexpr int Resource = 107;
inline constexpr int SymbolCaption = 1004;
inline constexpr int NumberCaption = 1005;
inline constexpr int NumberLabel = 1006;
inline constexpr int SymbolLabel = 1007;
inline constexpr int OkButton = 1008;
inline constexpr int CancelButton = 1009;
inline constexpr int ClearButton = 1026;
}  // namespace stroke_editor_dialog

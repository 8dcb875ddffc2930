# The editors' dialog templates by resource number, for velopis_add_resources; included by this
# folder (into Velopis) and by the editors' tests (into each test program).
set(VELOPIS_EDITOR_DIALOGS
  DIALOG 103 ${CMAKE_CURRENT_LIST_DIR}/settings.dlg
  DIALOG 104 ${CMAKE_CURRENT_LIST_DIR}/add_symbol.dlg
  DIALOG 105 ${CMAKE_CURRENT_LIST_DIR}/edit_symbol.dlg
  DIALOG 106 ${CMAKE_CURRENT_LIST_DIR}/symbol_editor.dlg
  DIALOG 107 ${CMAKE_CURRENT_LIST_DIR}/stroke_editor.dlg)

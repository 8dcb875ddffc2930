# The editors' dialog templates by resource number, for velopis_add_resources; included by this
# folder (into Velopis) and by the editors' tests (into each test program). Each template names
# its controls by the ids of dialog_ids.h, namespace <template>_dialog (velopis_resolve_dialog).
include(VelopisResources)
set(VELOPIS_EDITOR_DIALOGS "")
foreach(stem settings add_symbol edit_symbol symbol_editor stroke_editor)
  velopis_resolve_dialog(VELOPIS_EDITOR_DIALOGS ${CMAKE_CURRENT_LIST_DIR}/dialog_ids.h
                         ${stem}_dialog ${CMAKE_CURRENT_LIST_DIR}/${stem}.dlg)
endforeach()

# The editors' dialog templates by resource number, for velopis_add_resources; included by this
# folder (into Velopis) and by the editors' tests (into each test program).
#
# The templates name their controls by the ids of dialog_ids.h, one namespace per template
# (settings.dlg: settings_dialog); the resource numbers come from there too. At configure time
# each template is written into the build folder with the numbers in, and a name the header does
# not hold stops the configuration. Editing the header or a template configures again.
set(dialogs_source ${CMAKE_CURRENT_LIST_DIR})
set(dialogs_resolved ${CMAKE_BINARY_DIR}/input_method/resources/dialogs/resolved)
file(READ ${dialogs_source}/dialog_ids.h dialog_ids)

set(VELOPIS_EDITOR_DIALOGS "")
foreach(stem settings add_symbol edit_symbol symbol_editor stroke_editor)
  set(template ${dialogs_source}/${stem}.dlg)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${template} ${dialogs_source}/dialog_ids.h)
  string(REGEX MATCH "namespace ${stem}_dialog {[^}]*}" ids "${dialog_ids}")
  if(NOT ids)
    message(FATAL_ERROR "dialog_ids.h has no namespace ${stem}_dialog for ${stem}.dlg")
  endif()
  string(REGEX MATCHALL "inline constexpr int [A-Za-z]+ = -?[0-9]+;" definitions "${ids}")
  file(READ ${template} text)
  set(resource "")
  foreach(definition ${definitions})
    string(REGEX MATCH "int ([A-Za-z]+) = (-?[0-9]+)" unused "${definition}")
    set(name ${CMAKE_MATCH_1})
    set(number ${CMAKE_MATCH_2})
    if(name STREQUAL "Resource")
      set(resource ${number})
    else()
      string(REGEX REPLACE "(\nCONTROL \"[^\"\n]*\", )${name}," "\\1${number}," text "${text}")
    endif()
  endforeach()
  string(REGEX MATCH "\nCONTROL \"[^\"\n]*\", [A-Za-z_][A-Za-z_0-9]*," unknown "${text}")
  if(unknown OR resource STREQUAL "")
    message(FATAL_ERROR "${stem}.dlg: a control name or the Resource number is not in "
                        "dialog_ids.h namespace ${stem}_dialog: ${unknown}")
  endif()
  # Written only when it changes, so that a new configure does not rebuild the resources.
  set(resolved ${dialogs_resolved}/${stem}.dlg)
  set(old "")
  if(EXISTS ${resolved})
    file(READ ${resolved} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${resolved} "${text}")
  endif()
  list(APPEND VELOPIS_EDITOR_DIALOGS DIALOG ${resource} ${resolved})
endforeach()

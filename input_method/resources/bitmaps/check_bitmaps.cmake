# Draws the bitmaps afresh and fails when a committed one differs from the drawing.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${FONT} ${OUT} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "the generator failed (${drawn})")
endif()
foreach(name panel.bmp wide.bmp narrow.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} is stale: run the velopis_bitmaps_update target and commit it")
  endif()
endforeach()

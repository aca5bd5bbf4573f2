# Runs `tovi check` on the built-in pack after the program is linked; a broken pack fails the
# build with every mistake and its place. Called with -DTOVI=<path of the program>.
execute_process(COMMAND ${TOVI} check RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the built-in pack (packs/default) is broken; the program would refuse "
                      "its scenes in play:\n${out}${err}")
endif()

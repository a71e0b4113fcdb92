# Serves the host PROGRAM a drawing made from DRAWING with FIND replaced by REPLACE, written to OUT.
# Passes when the host ends with an exit code (a crash ends with a signal), when no sanitizer
# reported anything, and when it exits 1 with a standard output that matches EXPECT: what it was
# served failed, and the run said so. An empty EXPECT asks only for an exit (0 or 1) and no finding.
file(READ "${DRAWING}" drawing)
string(FIND "${drawing}" "${FIND}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DRAWING} no longer holds \"${FIND}\": the hostile drawing would be the plain one")
endif()
string(REPLACE "${FIND}" "${REPLACE}" drawing "${drawing}")
file(WRITE "${OUT}" "${drawing}")
execute_process(COMMAND ${PROGRAM} --drawing ${OUT} --trace ${OUT}.trace
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
if(NOT code MATCHES "^[0-9]+$" OR code GREATER 1)
  message(FATAL_ERROR "${PROGRAM} on ${OUT} did not exit: ${code}\n${output}\n${errors}")
endif()
if(errors MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "${PROGRAM} on ${OUT}: a sanitizer finding\n${errors}")
endif()
if(NOT EXPECT STREQUAL "" AND NOT (code EQUAL 1 AND output MATCHES "${EXPECT}"))
  message(FATAL_ERROR "${PROGRAM} on ${OUT} exited ${code}, not 1 with \"${EXPECT}\":\n${output}")
endif()

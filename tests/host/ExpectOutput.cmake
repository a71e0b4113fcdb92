# Runs PROGRAM with ARGS (a list) and passes when it exits 0 and its standard output matches EXPECT:
# CTest's own output check alone would pass a run that failed.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE output ERROR_QUIET RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${code}:\n${output}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output of ${PROGRAM} lacks \"${EXPECT}\":\n${output}")
endif()

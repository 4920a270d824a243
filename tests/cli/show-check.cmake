# Runs "norix-cli show SHOW_FILE --decimal ." and checks the exit code and
# that every line of EXPECT_LINES ("|" between them) appears in the output.
execute_process(
  COMMAND ${NORIX_CLI} show ${SHOW_FILE} --decimal .
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT code STREQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\n${all}")
endif()
string(REPLACE "|" ";" expected "${EXPECT_LINES}")
foreach(line IN LISTS expected)
  string(FIND "${all}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${line}\" in:\n${all}")
  endif()
endforeach()

# Runs norix-cli report, then reads the PDF back with pdftotext.
# -DNORIX_CLI, -DPDFTOTEXT, -DPROJECT, -DPDF, -DARGS ("|"-separated extra
# arguments), -DEXPECT_CODE, -DEXPECT_IN_ORDER ("|"-separated texts that must
# appear in this order), -DEXPECT_ABSENT ("|"-separated texts that must not
# appear, reading the pages line by line), -DEXPECT_ERROR (a text of stderr). Blanks are compared collapsed,
# as pdftotext does not keep runs of them.
string(REPLACE "|" ";" extra "${ARGS}")
# A report that is to be written goes to a folder of this run's own beside
# PDF (mktemp), removed once the report reads back right: with a fixed file
# two test runs of one build tree at the same time removed the report the
# other was about to read. A report that must fail keeps the path given.
if(EXPECT_CODE EQUAL 0)
  execute_process(COMMAND mktemp -d ${PDF}-XXXXXX
                  RESULT_VARIABLE code OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "no folder for the report could be made (mktemp exit ${code})")
  endif()
  get_filename_component(name "${PDF}" NAME)
  set(PDF "${folder}/${name}")
else()
  file(REMOVE "${PDF}")
endif()
execute_process(
  COMMAND ${NORIX_CLI} report ${PROJECT} --pdf ${PDF} ${extra}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\n${out}\n${err}")
endif()
if(DEFINED EXPECT_ERROR AND NOT err MATCHES "${EXPECT_ERROR}")
  message(FATAL_ERROR "stderr lacks \"${EXPECT_ERROR}\":\n${err}")
endif()
if(NOT EXPECT_CODE EQUAL 0)
  return()
endif()

execute_process(COMMAND ${PDFTOTEXT} -layout ${PDF} - RESULT_VARIABLE pcode OUTPUT_VARIABLE text)
if(NOT pcode EQUAL 0)
  message(FATAL_ERROR "pdftotext failed on ${PDF}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")

set(rest "${text}")
string(REPLACE "|" ";" wanted "${EXPECT_IN_ORDER}")
foreach(item IN LISTS wanted)
  string(FIND "${rest}" "${item}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${item}\" missing or out of order in the report:\n${text}")
  endif()
  string(LENGTH "${item}" len)
  math(EXPR after "${at} + ${len}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
endforeach()
string(REPLACE "|" ";" unwanted "${EXPECT_ABSENT}")
foreach(item IN LISTS unwanted)
  string(FIND "${text}" "${item}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${item}\" must not be in the report:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE "${folder}")

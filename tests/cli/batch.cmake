# `norix-cli compute` on several projects: a folder or a list of files gives
# one JSON document per line (JSON Lines), each with its file name and, for
# a project that runs, the members of the single-file document; a project
# that is refused gives its error and exit code, and the others go on; many
# projects keep their order, and each its document.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.21)
  execute_process(COMMAND ${CLI} compute ${FIXTURES} --json --decimal .
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit code ${rc}, expected 1 (short.sro is refused)\n${err}")
  endif()
  file(GLOB projects RELATIVE ${FIXTURES} ${FIXTURES}/*.sro)
  list(SORT projects)
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  list(LENGTH lines count)
  list(LENGTH projects expected)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${count} lines for ${expected} project files")
  endif()
  foreach(project line IN ZIP_LISTS projects lines)
    string(JSON file GET "${line}" file)
    if(NOT file STREQUAL "${FIXTURES}/${project}")
      message(FATAL_ERROR "line for ${project} names ${file}")
    endif()
    if(project STREQUAL "short.sro")
      string(JSON error GET "${line}" error)
      string(JSON code GET "${line}" exit)
      if(NOT error STREQUAL "Input is not complete !!!! (TxtCompeiGain)" OR NOT code EQUAL 1)
        message(FATAL_ERROR "short.sro: ${line}")
      endif()
      continue()
    endif()
    # The same document as the project alone gives, less the file name.
    execute_process(COMMAND ${CLI} compute ${FIXTURES}/${project} --json --decimal .
                    OUTPUT_VARIABLE single)
    string(JSON rest REMOVE "${line}" file)
    string(JSON same EQUAL "${rest}" "${single}")
    if(NOT same)
      message(FATAL_ERROR "${project}: the line differs from the single document")
    endif()
  endforeach()
  # Two files named one by one give two lines, in the order given.
  execute_process(COMMAND ${CLI} compute ${FIXTURES}/variant-3.sro ${FIXTURES}/variant-1.sro
                          --json --decimal .
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  string(REGEX MATCHALL "\"file\":\"[^\"]*\"" names "${out}")
  if(NOT rc EQUAL 0 OR NOT names STREQUAL
     "\"file\":\"${FIXTURES}/variant-3.sro\";\"file\":\"${FIXTURES}/variant-1.sro\"")
    message(FATAL_ERROR "two files: exit ${rc}, ${names}")
  endif()
  # More projects than are computed at a time, a missing file after each
  # round: the lines and the messages keep the order of the files, and a
  # project gives the same line every time it comes round.
  set(many "")
  set(expected_names "")
  set(expected_told "")
  foreach(round RANGE 5)
    foreach(project IN LISTS projects ITEMS missing-${round}.sro)
      list(APPEND many ${FIXTURES}/${project})
      list(APPEND expected_names "\"file\":\"${FIXTURES}/${project}\"")
      if(project MATCHES "^(short|missing-)")
        list(APPEND expected_told "norix-cli: ${FIXTURES}/${project}: ")
      endif()
    endforeach()
  endforeach()
  execute_process(COMMAND ${CLI} compute ${many} --json --decimal .
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\"file\":\"[^\"]*\"" names "${out}")
  string(REGEX MATCHALL "norix-cli: [^\n]*\\.sro: " told "${err}")
  if(NOT rc EQUAL 2 OR NOT names STREQUAL expected_names OR NOT told STREQUAL expected_told)
    message(FATAL_ERROR "many files: exit ${rc}, lines ${names}, messages ${told}")
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE ";" "\\;" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(digests "")
  foreach(line IN LISTS lines)
    string(SHA1 digest "${line}")
    list(APPEND digests ${digest})
  endforeach()
  list(LENGTH projects per_round)
  list(LENGTH digests count)
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${per_round} ${last})
    math(EXPR first_time "${at} % (${per_round} + 1)")
    list(GET digests ${at} again)
    list(GET digests ${first_time} once)
    if(NOT first_time EQUAL per_round AND NOT again STREQUAL once)
      message(FATAL_ERROR "line ${at} differs from line ${first_time} of the same project")
    endif()
  endforeach()
  return()
endif()

add_test(NAME cli.compute.batch-folder
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:norix-cli>
                 -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures
                 -P ${CMAKE_CURRENT_LIST_FILE})

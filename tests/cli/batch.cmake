# `norix-cli compute` on several projects: a folder or a list of files gives
# one JSON document per line (JSON Lines), each with its file name and, for
# a project that runs, the members of the single-file document; a project
# that is refused gives its error and exit code, and the others go on.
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
  return()
endif()

add_test(NAME cli.compute.batch-folder
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:norix-cli>
                 -DFIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures
                 -P ${CMAKE_CURRENT_LIST_FILE})

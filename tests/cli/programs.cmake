# norix-cli and its printing part, norix-cli-print, as programs: what they
# link, the printing commands on a machine without a display, and norix-cli
# without its printing part.
#
# Included by tests/cli/CMakeLists.txt this file defines the tests; run with
# `cmake -P` it is the check of one, named by CHECK.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.21)
  if(CHECK STREQUAL "libraries")
    # The computing commands load no Qt library at all; the printing part
    # QtGui and Qt Svg, but no widgets, no Qt Charts and no Qt OpenGL.
    execute_process(COMMAND ldd ${CLI} RESULT_VARIABLE rc OUTPUT_VARIABLE linked)
    if(NOT rc EQUAL 0 OR linked MATCHES "libQt")
      message(FATAL_ERROR "norix-cli links Qt (ldd exit ${rc}):\n${linked}")
    endif()
    execute_process(COMMAND ldd ${PRINTING_PART} RESULT_VARIABLE rc OUTPUT_VARIABLE linked)
    if(NOT rc EQUAL 0 OR NOT linked MATCHES "libQt6Gui"
       OR linked MATCHES "libQt6(Widgets|Charts|OpenGL)")
      message(FATAL_ERROR "norix-cli-print links more than it should (ldd exit ${rc}):\n${linked}")
    endif()
  elseif(CHECK STREQUAL "headless")
    # No display, no runtime folder, no platform chosen: the report and the
    # plots are written, and stderr stays empty.
    foreach(run "report;${PROJECT};--pdf;${OUT}/headless.pdf"
                "compensate;${PROJECT};--plot;${OUT}/headless.svg")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                              --unset=XDG_RUNTIME_DIR --unset=QT_QPA_PLATFORM ${CLI} ${run}
                      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
      if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "norix-cli ${run}: exit ${rc}, stderr:\n${err}")
      endif()
    endforeach()
  elseif(CHECK STREQUAL "alone")
    # A norix-cli copied without its printing part computes, and says what
    # is missing for a report. The copy goes to a folder of this run's own
    # (mktemp): two test runs of one build tree at the same time shared a
    # folder of fixed name, and one run's clean-up took the other's copy.
    execute_process(COMMAND mktemp -d ${OUT}/alone-XXXXXX
                    RESULT_VARIABLE rc OUTPUT_VARIABLE alone OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "no folder for the copy could be made (mktemp exit ${rc})")
    endif()
    file(COPY ${CLI} DESTINATION ${alone})
    get_filename_component(name ${CLI} NAME)
    execute_process(COMMAND ${alone}/${name} compute ${PROJECT} --json
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "compute without the printing part: exit ${rc}")
    endif()
    execute_process(COMMAND ${alone}/${name} report ${PROJECT} --pdf ${alone}/r.pdf
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "report needs the printing part, which is not installed"
       OR EXISTS ${alone}/r.pdf)
      message(FATAL_ERROR "report without the printing part: exit ${rc}, stderr:\n${err}")
    endif()
    file(REMOVE_RECURSE ${alone})
  endif()
  return()
endif()

foreach(check libraries headless alone)
  add_test(NAME cli.programs.${check}
           COMMAND ${CMAKE_COMMAND} -DCHECK=${check} -DCLI=$<TARGET_FILE:norix-cli>
                   -DPRINTING_PART=$<TARGET_FILE:norix-cli-print>
                   -DPROJECT=${CMAKE_SOURCE_DIR}/tests/fixtures/variant-4.sro
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()

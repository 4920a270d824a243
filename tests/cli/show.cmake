# norix-cli show on the fixtures and on files that cannot be read.
# Each case: the file, the exit code, and lines the output must hold
# ("|" between lines; stdout and stderr are searched together).
set(NORIX_SHOW_FIXTURES ${CMAKE_SOURCE_DIR}/tests/fixtures)

function(norix_show_test name file code lines)
  add_test(NAME cli_show_${name}
    COMMAND ${CMAKE_COMMAND}
      -DNORIX_CLI=$<TARGET_FILE:norix-cli>
      -DSHOW_FILE=${file}
      -DEXPECT_CODE=${code}
      -DEXPECT_LINES=${lines}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/show-check.cmake)
endfunction()

norix_show_test(primary_suggested ${NORIX_SHOW_FIXTURES}/primary-suggested.sro 0
  "Project Code: PS-20|Minimum AC Input Voltage (V): 85|Efficiency : 0.8|Ro*Co (ohm*uF) : 65|Regulation Type: Primary Regulation|Device Type: Norix100 - Prim. Reg. - RCD snubber|Suggested Core: E20     (Power Range 10-20W)")
norix_show_test(secondary_given ${NORIX_SHOW_FIXTURES}/secondary-given.sro 0
  "Optocoupler Gain: 0.5|Soft Startup (msec): 10|Device Type: Norix100 - Sec. Reg. - RCD snubber|Transformer design: No|Primary Inductance (uH): 800|Turns Ratio  (Np/Ns): 10")
norix_show_test(forced_core ${NORIX_SHOW_FIXTURES}/forced-core.sro 0
  "Line Frequency  (Hz): 60|Device Type: Norix50  _ Prim. Reg. - Zener|Core Type: EF20|Effective Area Core (cm^2): 0.335|Ferrite Grade: 3C85")
norix_show_test(short_file ${NORIX_SHOW_FIXTURES}/short.sro 0
  "holds 21 of the 50 items|Ro*Co (ohm*uF) : 65")
norix_show_test(missing_file ${CMAKE_CURRENT_BINARY_DIR}/no-such-project.sro 2
  "no-such-project.sro\" cannot be read: it does not exist")
norix_show_test(folder_instead_of_file ${NORIX_SHOW_FIXTURES} 2
  "cannot be read: it is a folder")
# A file that opens and then fails to read (the process's own memory).
if(EXISTS /proc/self/mem)
  norix_show_test(read_error /proc/self/mem 2 "/proc/self/mem\" cannot be read: reading failed")
endif()

# Tests of `norix-cli check`: the table and the JSON document of the design
# check, and its exit codes. The check itself is compute.cmake's.
set(check_fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures)

function(norix_check_test name)
  cmake_parse_arguments(T "" "RC" "ARGS;OUT;NOT_OUT;ERR" ${ARGN})
  list(JOIN T_ARGS "@@" args)
  list(JOIN T_OUT "@@" out)
  list(JOIN T_NOT_OUT "@@" not_out)
  list(JOIN T_ERR "@@" err)
  add_test(NAME cli.check.${name}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:norix-cli> -DARGS=${args}
                   -DEXPECT_RC=${T_RC} -DEXPECT_OUT=${out} -DREJECT_OUT=${not_out}
                   -DEXPECT_ERR=${err} -P ${CMAKE_CURRENT_SOURCE_DIR}/compute.cmake)
endfunction()

# The worked design has warnings but nothing failing: exit 0.
norix_check_test(table RC 0
  ARGS check ${check_fixtures}/primary-suggested.sro --decimal .
  OUT "^Design check  -  primary-suggested\\.sro\n"
      "\nDrain voltage +warning  593\\.6 V  \\(limit 600 V\\)\n +The drain reaches 593\\.6 V"
      "\nPeak flux density +pass +1977 G  \\(limit 3800 G\\)\n"
  NOT_OUT " fail ")
norix_check_test(json RC 0
  ARGS check ${check_fixtures}/primary-suggested.sro --decimal . --json
  OUT "\"file\": \"primary-suggested\\.sro\"" "\"failed\": false"
      "\"id\": \"drain\",\n +\"name\": \"Drain voltage\",\n +\"value\": 593\\.61678050809"
      "\"verdict\": \"warning\"")
# A Zener below the reflected voltage fails: exit 1, the table still printed.
norix_check_test(failing RC 1
  ARGS check ${check_fixtures}/variant-11.sro --decimal .
  OUT "\nZener clamp voltage +fail +70 V")
norix_check_test(refused-file RC 2
  ARGS check ${check_fixtures}/no-such-file.sro
  ERR "norix-cli: ")
norix_check_test(unknown-option RC 2
  ARGS check ${check_fixtures}/primary-suggested.sro --csv x
  ERR "check does not know the option \"--csv\"")

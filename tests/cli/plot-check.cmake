# Runs "norix-cli compensate PROJECT --decimal . --plot OUT" and checks that
# the file holds both Bode plots with their legend: for a PDF the text read
# back with pdftotext, for an SVG the file itself. The file goes to a folder
# of this run's own beside OUT (mktemp), removed once the plots are found:
# with a fixed file two test runs of one build tree at the same time removed
# the plot the other was about to read.
execute_process(COMMAND mktemp -d ${OUT}-XXXXXX
                RESULT_VARIABLE code OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "no folder for the plot could be made (mktemp exit ${code})")
endif()
get_filename_component(name ${OUT} NAME)
set(OUT ${folder}/${name})
execute_process(COMMAND ${CLI} compensate ${PROJECT} --decimal . --plot ${OUT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "exit code ${code}, file written: ${OUT}\n${out}${err}")
endif()
if(OUT MATCHES "\\.pdf$")
  execute_process(COMMAND pdftotext ${OUT} - OUTPUT_VARIABLE text RESULT_VARIABLE rc)
else()
  file(READ ${OUT} text)
endif()
foreach(expected "Gain Bode Plot" "Phase Bode Plot" "@ PwMax" "@ PwMin" "Frequency \\(Hz\\)" "100000" "Deg")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "\"${expected}\" missing from ${OUT}:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${folder})

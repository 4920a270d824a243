# Runs the drawing generator into a scratch folder and compares every
# drawing byte for byte with the committed one; a drawing present on one
# side only fails too. The scratch folder is this run's own, SCRATCH with an
# ending mktemp makes unique: two test runs of one build tree at the same time
# shared a folder of fixed name, and one run's clean-up emptied it while the
# other compared the drawings in it. It goes once the drawings agree and stays
# to be looked at when they do not.
execute_process(COMMAND mktemp -d ${SCRATCH}-XXXXXX
                RESULT_VARIABLE rc OUTPUT_VARIABLE SCRATCH OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no scratch folder could be made (mktemp exit ${rc})")
endif()
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed (${rc})")
endif()
file(GLOB fresh RELATIVE ${SCRATCH} ${SCRATCH}/*.svg)
file(GLOB committed RELATIVE ${COMMITTED} ${COMMITTED}/*.svg)
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "drawings differ in name: generated [${fresh}], committed [${committed}]")
endif()
list(LENGTH fresh count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "expected 12 drawings, the generator wrote ${count}")
endif()
foreach(name IN LISTS fresh)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${name} differs from what the generator draws; rebuild the target schematic_drawings and commit (the drawings drawn now are in ${SCRATCH})")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})

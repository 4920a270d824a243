# Installs the build under DESTDIR=${STAGE} (never onto the machine itself)
# and checks what a desktop needs to start the program and open a project.
# The stage is this run's own, STAGE with an ending mktemp makes unique: two
# test runs of one build tree at the same time shared a stage of fixed name,
# and one run's clean-up removed folders the other was installing into. It
# goes when every check passes and stays to be looked at when one fails.
execute_process(COMMAND mktemp -d ${STAGE}-XXXXXX
                RESULT_VARIABLE result OUTPUT_VARIABLE STAGE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no stage could be made (mktemp exit ${result})")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(root ${STAGE}/usr)
foreach(path lib/norix-design/norix-design lib/norix-design/bmp/lo1.bmp bin/norix-cli
             lib/norix-design/norix-cli-print
             share/applications/norix-design.desktop share/mime/packages/norix-design.xml
             share/icons/hicolor/scalable/apps/norix-design.svg)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

if(NOT IS_SYMLINK ${root}/bin/norix-design)
  message(FATAL_ERROR "bin/norix-design is not a link to the program folder")
endif()
file(READ_SYMLINK ${root}/bin/norix-design target)
if(NOT target STREQUAL "../lib/norix-design/norix-design")
  message(FATAL_ERROR "bin/norix-design points to ${target}")
endif()

file(READ ${root}/share/applications/norix-design.desktop desktop)
foreach(line "Exec=norix-design %f" "MimeType=application/x-norix-project;" "Icon=norix-design")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(READ ${root}/share/mime/packages/norix-design.xml mime)
string(FIND "${mime}" "<glob pattern=\"*.sro\"/>" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the MIME type does not claim *.sro")
endif()

# The installed norix-cli hands the report to its printing part in the
# program folder, which prints the logo from there (bmp/lo1.bmp).
execute_process(COMMAND ${root}/bin/norix-cli report ${FIXTURE} --pdf ${STAGE}/report.pdf
                        --items identification
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installed norix-cli report: exit ${result}\n${errors}")
endif()
execute_process(COMMAND pdfimages -list ${STAGE}/report.pdf OUTPUT_VARIABLE images)
if(NOT images MATCHES "\n +1 +0 +image +160 +60 ")
  message(FATAL_ERROR "the installed report lacks its logo:\n${images}")
endif()
file(REMOVE_RECURSE ${STAGE})

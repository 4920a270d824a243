# The checks of tests/docs/CMakeLists.txt, run with cmake -P.
#   MODE=document  PDF, TITLE: a PDF with at least one page, its title in the
#                  document information and in the text of its first page;
#                  ROWS: patterns ("@@" between them) its -layout text matches
#   MODE=worked    PDF, CLI, PROJECT: every result box of the summary table and
#                  the compensation of the worked example show what norix-cli
#                  computes for PROJECT
cmake_minimum_required(VERSION 3.21)

# The text of `pdf` (with -layout when `layout`; only its first page when
# FIRST_PAGE is given).
function(pdf_text pdf layout out)
  set(options "")
  if(layout)
    set(options -layout)
  endif()
  if(ARGN STREQUAL "FIRST_PAGE")
    list(APPEND options -l 1)
  endif()
  execute_process(COMMAND ${PDFTOTEXT} ${options} -enc UTF-8 ${pdf} -
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext ${pdf} failed: ${err}")
  endif()
  # The layout joins f+i and f+l into ligature glyphs; compare letters.
  string(REPLACE "ﬁ" "fi" text "${text}")
  string(REPLACE "ﬂ" "fl" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(regex_escape text out)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${PDF}")
  message(FATAL_ERROR "${PDF} does not exist")
endif()

if(MODE STREQUAL "document")
  file(READ "${PDF}" head LIMIT 5 HEX)
  if(NOT head STREQUAL "255044462d") # "%PDF-"
    message(FATAL_ERROR "${PDF} does not start as a PDF file")
  endif()
  execute_process(COMMAND ${PDFINFO} ${PDF} RESULT_VARIABLE rc OUTPUT_VARIABLE info)
  if(NOT rc EQUAL 0 OR NOT info MATCHES "Pages: +([0-9]+)")
    message(FATAL_ERROR "pdfinfo cannot read ${PDF}")
  endif()
  if(CMAKE_MATCH_1 LESS 1)
    message(FATAL_ERROR "${PDF} has no pages")
  endif()
  regex_escape("${TITLE}" title)
  if(NOT info MATCHES "Title: +${title}\n")
    message(FATAL_ERROR "${PDF}: the title is not \"${TITLE}\":\n${info}")
  endif()
  pdf_text(${PDF} OFF text FIRST_PAGE)
  if(NOT text MATCHES "(^|\n)${title}\n")
    message(FATAL_ERROR "${PDF}: no heading \"${TITLE}\" in its text")
  endif()
  if(ROWS)
    pdf_text(${PDF} ON table)
    string(REPLACE "@@" ";" rows "${ROWS}")
    foreach(row IN LISTS rows)
      if(NOT table MATCHES "${row}")
        message(FATAL_ERROR "${PDF}: no line matches \"${row}\"")
      endif()
    endforeach()
  endif()
  return()
endif()

# The worked example.
execute_process(COMMAND ${CLI} compute ${PROJECT} --json --decimal .
                RESULT_VARIABLE rc OUTPUT_VARIABLE design ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "norix-cli compute failed: ${err}")
endif()
execute_process(COMMAND ${CLI} compensate ${PROJECT} --json --decimal .
                RESULT_VARIABLE rc OUTPUT_VARIABLE loop ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "norix-cli compensate failed: ${err}")
endif()
pdf_text(${PDF} ON table)
pdf_text(${PDF} OFF prose)
string(REGEX REPLACE "[ \n]+" " " prose "${prose}")

set(failures "")
# The summary table: one row per result box, its name first and the shown text last.
foreach(name Vmin Vmax C2 C2Standard Crip Dmax Ipeak Iprms Ipeaks Isrms Opmode Lp Np Gap Ns
             Ratio Aux Ll Ccsn Cssn Rcsn Rssn Prx Vz Vdrain L2 C7 C8 R2 C4)
  string(JSON value GET "${design}" results ${name})
  string(STRIP "${value}" value)
  regex_escape("${value}" expected)
  if(NOT table MATCHES "\n ?${name} [^\n]* ${expected}\n")
    string(APPEND failures "summary row ${name}: \"${value}\" not found\n")
  endif()
endforeach()

# The steps quote the same numbers in their examples.
string(JSON vmin GET "${design}" results Vmin)
string(JSON lp GET "${design}" results Lp)
string(JSON np GET "${design}" results Np)
string(JSON r2 GET "${design}" results R2)
string(JSON vdrain GET "${design}" results Vdrain)
string(JSON r3 GET "${loop}" compensation texts TxtCompeR3)
string(JSON c5 GET "${loop}" compensation texts TxtCompeC5)
string(JSON c6 GET "${loop}" compensation texts TxtCompeC6)
string(JSON fo GET "${loop}" compensation texts TxtCompeFo)
string(JSON mf GET "${loop}" compensation texts TxtCompeMf)
string(JSON fom GET "${loop}" compensation texts TxtCompefom)
string(JSON mfm GET "${loop}" compensation texts TxtCompeMfm)
foreach(pair "R2 = [^=]* = ;${r2} kΩ" "Vmin = ;${vmin} V and a ripple" "Lp = ;${lp} µH"
             "Np = ;${np}, gap" "Vdrain = ;${vdrain} V\\." "R3 = ;${r3} kΩ, C5 = ${c5} nF, C6 = ${c6} nF"
             "crosses at ;${fo} Hz with ${mf}° of phase margin; at [0-9]+ W at ${fom} Hz with ${mfm}°")
  list(GET pair 0 before)
  list(GET pair 1 after)
  # The numbers are escaped, the text around them is a pattern.
  string(REGEX MATCHALL "[^ ]+" words "${after}")
  set(pattern "")
  foreach(word IN LISTS words)
    if(word MATCHES "^[0-9.]+")
      regex_escape("${word}" word)
    endif()
    string(APPEND pattern " ${word}")
  endforeach()
  string(STRIP "${pattern}" pattern)
  if(NOT prose MATCHES "${before}${pattern}")
    string(APPEND failures "the steps do not say \"${before}${after}\"\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

# Tests of `norix-cli compute`: the result pages and the JSON document of a
# design run on the project fixtures, the picks, and the refusals.
#
# Included by tests/cli/CMakeLists.txt this file defines the tests; run with
# `cmake -P` it is the check of one test. Check arguments (lists separated by
# "@@", since ";" would split them):
#   CLI, ARGS      the program and its arguments
#   EXPECT_RC      the exit code
#   EXPECT_OUT     patterns that must each match stdout
#   REJECT_OUT     patterns that must not match stdout
#   EXPECT_ERR     patterns that must each match stderr
#   JSON_TEXTS     "path=text" pairs: stdout is the JSON document, and the
#                  member at each path (names joined by ".") holds that text

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.21)
  string(REPLACE "@@" ";" arguments "${ARGS}")
  execute_process(COMMAND ${CLI} ${arguments}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(failures "")
  if(NOT rc STREQUAL EXPECT_RC)
    string(APPEND failures "exit code ${rc}, expected ${EXPECT_RC}\n")
  endif()
  foreach(stream out err)
    if(stream STREQUAL "out")
      string(REPLACE "@@" ";" patterns "${EXPECT_OUT}")
    else()
      string(REPLACE "@@" ";" patterns "${EXPECT_ERR}")
    endif()
    foreach(pattern IN LISTS patterns)
      if(NOT "${${stream}}" MATCHES "${pattern}")
        string(APPEND failures "std${stream} does not match \"${pattern}\"\n")
      endif()
    endforeach()
  endforeach()
  string(REPLACE "@@" ";" patterns "${REJECT_OUT}")
  foreach(pattern IN LISTS patterns)
    if(out MATCHES "${pattern}")
      string(APPEND failures "stdout matches \"${pattern}\", which it must not\n")
    endif()
  endforeach()

  if(DEFINED JSON_TEXTS AND NOT failures)
    # The fixed names of the document: every result text, every working value
    # as a number, the limits, six curves and two waveforms with their points.
    set(result_names Vmin Vmax C2 Crip Dmax Ipeak Iprms Ipeaks Isrms Opmode Vor Vz Vdrain
        Ccsn Cssn Rcsn Rssn Prx C7 C8 L2 R2 C4 Lp Ll Np Ns Ratio Coret Ae Gra Flu Gap Aux
        C2Standard C2Label War)
    set(working_names Vmin VmaxDc Lp NpNs Vreflected Tsw IpeakDcm Tquarter Vz Vclamp Vdrain
        C2Effective C2Min C2Shown C7 C8 C7Part1 C7Part2 C8Part1 C8Part2 VmainsStart
        DeviceCode LineFrequency CurveVminSteps)
    foreach(name IN LISTS result_names)
      string(JSON type ERROR_VARIABLE problem TYPE "${out}" results ${name})
      if(NOT type STREQUAL "STRING")
        string(APPEND failures "results.${name}: ${type}${problem}\n")
      endif()
    endforeach()
    foreach(name IN LISTS working_names)
      string(JSON type ERROR_VARIABLE problem TYPE "${out}" working ${name})
      if(NOT type STREQUAL "NUMBER")
        string(APPEND failures "working.${name}: ${type}${problem}\n")
      endif()
    endforeach()
    string(JSON type ERROR_VARIABLE problem TYPE "${out}" limits)
    if(NOT type STREQUAL "ARRAY")
      string(APPEND failures "limits: ${type}${problem}\n")
    endif()
    string(JSON sweep ERROR_VARIABLE problem LENGTH "${out}" curves Graph1Duty points)
    foreach(chart curves.Graph1Duty curves.Graph2Treset curves.Graph3Totpon curves.Graph4Irmsp
                  curves.Graph5Irmss curves.Graph6Poff waveforms.Graph7Idt waveforms.Graph8Vd)
      string(REPLACE "." ";" path "${chart}")
      string(JSON points ERROR_VARIABLE problem LENGTH "${out}" ${path} points)
      string(JSON title ERROR_VARIABLE problem GET "${out}" ${path} title)
      string(JSON setting ERROR_VARIABLE problem GET "${out}" ${path} setting)
      if(problem OR points LESS 2 OR title STREQUAL "")
        string(APPEND failures "${chart}: ${points} points, title \"${title}\" ${problem}\n")
      elseif(chart MATCHES "^curves" AND NOT points EQUAL sweep)
        string(APPEND failures "${chart}: ${points} points, Graph1Duty has ${sweep}\n")
      else()
        string(JSON first GET "${out}" ${path} points 0 1)
        if(NOT first MATCHES "^-?[0-9]")
          string(APPEND failures "${chart}: first point ${first}\n")
        endif()
      endif()
    endforeach()
    string(REPLACE "@@" ";" pairs "${JSON_TEXTS}")
    foreach(pair IN LISTS pairs)
      string(FIND "${pair}" "=" at)
      string(SUBSTRING "${pair}" 0 ${at} name)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${pair}" ${at} -1 expected)
      string(REPLACE "." ";" path "${name}")
      string(JSON text ERROR_VARIABLE problem GET "${out}" ${path})
      if(NOT text STREQUAL expected)
        string(APPEND failures "${name} is \"${text}\", expected \"${expected}\" ${problem}\n")
      endif()
    endforeach()
  endif()

  if(failures)
    message(FATAL_ERROR "norix-cli ${arguments}\n${failures}--- stdout\n${out}--- stderr\n${err}")
  endif()
  return()
endif()

set(compute_fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures)
set(compute_check ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:norix-cli>)

# norix_compute_test(NAME ARGS ... [RC code] [OUT patterns...] [NOT_OUT patterns...]
#                    [ERR patterns...] [JSON_TEXTS path=text...])
function(norix_compute_test name)
  cmake_parse_arguments(T "" "RC" "ARGS;OUT;NOT_OUT;ERR;JSON_TEXTS" ${ARGN})
  if(NOT DEFINED T_RC)
    set(T_RC 0)
  endif()
  set(definitions "-DEXPECT_RC=${T_RC}")
  foreach(part ARGS OUT NOT_OUT ERR JSON_TEXTS)
    list(JOIN T_${part} "@@" joined)
    set(variable ${part})
    if(part STREQUAL "OUT")
      set(variable EXPECT_OUT)
    elseif(part STREQUAL "NOT_OUT")
      set(variable REJECT_OUT)
    elseif(part STREQUAL "ERR")
      set(variable EXPECT_ERR)
    endif()
    if(part STREQUAL "JSON_TEXTS" AND NOT T_JSON_TEXTS AND NOT "--json" IN_LIST T_ARGS)
      continue()
    endif()
    list(APPEND definitions "-D${variable}=${joined}")
  endforeach()
  add_test(NAME cli.compute.${name}
           COMMAND ${compute_check} ${definitions} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
endfunction()

# Every row of the numeric page, whatever the variant.
set(page_rows "Project Outputs  -  [^\n]+\\.sro\n" "\nOutputs\n"
    "Operation Mode +( DISCONTINUOUS| CONTINUOUS up to [0-9]+ V)\n"
    "Minimum DC input voltage \\(V\\): +[0-9]*[.,][0-9]?\n"
    "Maximum DC input voltage \\(V\\): +[0-9]+\n"
    "Computed Input Capacitor\\(uF\\): +[0-9]*[.,][0-9]*\n"
    "Computed Input Ripple \\(V\\): +[0-9]*[.,][0-9]*\n"
    "Maximum Duty cycle: +[.,][0-9]+\n" "Primary peak current \\(A\\): +[0-9]*[.,][0-9]*\n"
    "Primary RMS current \\(A\\): +[0-9]*[.,][0-9]*\n"
    "Secondary peak current \\(A\\): +[0-9]*[.,][0-9]*\n"
    "Secondary RMS current \\(A\\): +[0-9]*[.,][0-9]*\n"
    "Maximum  Drain Voltage \\(V\\): +[0-9]"
    "Oscillator R2 Value \\(kohm\\): +[0-9]" "Oscillator C4 Value \\(nF\\): +[0-9]"
    "Computed C7 Capacitor\\(uF\\): +[0-9]" "Computed C8 Capacitor\\(uF\\): +[0-9]"
    "Suggested  inductor L2 \\(uH\\): +[0-9]"
    "(Standard|Computed) Input Capacitor\\(uF\\): +[0-9]"
    " In the calculation, the (standard|computed)  input capacitor value is reduced by 20%"
    "\nGraphics\n" "Duty cycle vs Vmains \\([0-9]+ points\\)"
    "Total Power Losses vs Vmains @\\(Tj=60°C, Pw=[0-9]+ W\\)"
    "Drain Voltage shape @ Vmains = [0-9]+ V \\([0-9]+ points\\)")
set(rcd_rows "Computed C10 snubber\\(nF\\): +[0-9]*[.,]" "Standard C10 Snubber\\(nF\\): +[0-9]*[.,]"
    "Computed Rx Snub. \\(kohm\\): +[0-9]" "Standard Rx Snub. \\(kohm\\): +[0-9]"
    "Rx dissipated Power \\(W\\); +[0-9]*[.,]")
set(zener_rows "Zener Clamp Voltage \\(V\\): +[0-9]+\n")
set(designed_rows "\nTransformer Outputs\n" "Primary inductance \\(uH\\): +[0-9]+\n"
    "Leakage inductance \\(uH\\): +[0-9]" "Primary number of turns: +[0-9]+\n"
    "Secondary number of turns: +[0-9]" "Turns Ratio  \\(Np/Ns\\): +[0-9]"
    "Core Type +[A-Z]" "Effective Area Core \\(cm\\^2\\): +[0-9]" "Ferrite Grade +3C"
    "Flux Density \\(Gauss\\): +[0-9]+\n" "Gap Length \\(mm\\): +[0-9]"
    "Auxiliary number of turns: +[0-9]*[.,]"
    "The user will define the most appropriate entire turn number")
set(given_rows "Reflected Output Voltage \\(V\\): +[0-9]")

# fixture, clamp, transformer
set(compute_cases
    variant-0 rcd designed    variant-1 zener designed   variant-2 rcd given
    variant-3 zener designed  variant-4 rcd designed     variant-5 zener given
    variant-6 rcd designed    variant-7 zener designed   variant-8 rcd designed
    variant-9 zener given     variant-10 rcd designed    variant-11 zener designed
    primary-suggested rcd designed  secondary-given rcd given  forced-core zener designed
    identity-texts rcd designed)
list(LENGTH compute_cases count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 3)
  math(EXPR clamp_at "${at} + 1")
  math(EXPR transformer_at "${at} + 2")
  list(GET compute_cases ${at} fixture)
  list(GET compute_cases ${clamp_at} clamp)
  list(GET compute_cases ${transformer_at} transformer)
  if(clamp STREQUAL "rcd")
    set(other_clamp ${zener_rows})
  else()
    set(other_clamp "Computed C10 snubber" "Rx dissipated Power")
  endif()
  if(transformer STREQUAL "designed")
    set(other_transformer "Reflected Output Voltage")
  else()
    set(other_transformer "Transformer Outputs" "Primary number of turns")
  endif()
  foreach(decimal . ,)
    if(decimal STREQUAL ".")
      set(locale point)
    else()
      set(locale comma)
    endif()
    norix_compute_test(${fixture}.page-${locale}
      ARGS compute ${compute_fixtures}/${fixture}.sro --decimal ${decimal}
      OUT ${page_rows} ${${clamp}_rows} ${${transformer}_rows}
      NOT_OUT ${other_clamp} ${other_transformer})
  endforeach()
  norix_compute_test(${fixture}.json
    ARGS compute ${compute_fixtures}/${fixture}.sro --decimal . --json)
endforeach()

# The worked design of variant-0 (85 to 264 V, 100 kHz, 12 V 20 W), as the
# engine tests work it out; in the comma locale with the separators swapped.
norix_compute_test(variant-0.json-texts
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --json
  JSON_TEXTS "results.Vmin=104.8" "results.Dmax=.5" "results.Lp=552" "results.Np=85"
             "results.C2Standard= 150" "results.Opmode= DISCONTINUOUS" "results.Vdrain=593.616780508098"
             "results.Gra=3C85" "working.VmaxDc=373" "working.DeviceCode=1"
             "curves.Graph1Duty.points.0.0=85" "curves.Graph1Duty.points.43.0=300"
             "waveforms.Graph8Vd.title=Drain Voltage shape @ Vmains = 85 V")
norix_compute_test(variant-0.json-comma
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal , --json
  JSON_TEXTS "results.Vmin=104,8" "results.Gap=0,50711" "results.C2Standard= 150"
             "working.Vmin=104.83558026988774")
norix_compute_test(variant-11.json-limits
  ARGS compute ${compute_fixtures}/variant-11.sro --decimal , --json
  JSON_TEXTS "limits.0=Primary Peak Current Higher than the Maximum allowed  ( 1,5 A )!!!!"
             "working.DeviceCode=2" "working.LineFrequency=60" "working.CurveVminSteps=410")
norix_compute_test(variant-8.page-limits
  ARGS compute ${compute_fixtures}/variant-8.sro --decimal .
  OUT "Graphics\n[^!]*\nPrimary Peak Current Higher than the Maximum allowed  \\( 3 A \\)!!!!\n$")

# Picks: a standard capacitor from the list, the waveforms at another voltage.
norix_compute_test(pick.c2
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --json --c2 220
  JSON_TEXTS "results.C2Standard= 220" "results.C2=91.34" "results.Vmin=109.6")
norix_compute_test(pick.c2-below
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --c2 100 RC 1
  ERR "Select a standard value higher than the calculated one !!!!")
norix_compute_test(pick.c2-not-in-list
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --c2 99 RC 2
  ERR "--c2 takes one of the standard input capacitors \\(uF\\): 47, 56, .*, 440")
norix_compute_test(pick.vmains
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --json --vmains 230
  JSON_TEXTS "waveforms.Graph7Idt.title=Primary Current shape @ Vmains = 230 V"
             "waveforms.Graph8Vd.title=Drain Voltage shape @ Vmains = 230 V"
             "curves.Graph1Duty.points.0.0=85")
norix_compute_test(pick.vmains-above-voltmax
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --vmains 265 RC 1
  ERR "Select a  value lower than the  Maximum AC Input Voltage  \\(264 V \\) !!!!")
norix_compute_test(pick.vmains-not-in-list
  ARGS compute ${compute_fixtures}/variant-0.sro --decimal . --vmains 87 RC 2
  ERR "--vmains takes one of the mains voltages of the sweep \\(V\\): 85, 90, .*, 300")

# Refusals and usage.
norix_compute_test(refused-specification
  ARGS compute ${compute_fixtures}/short.sro --decimal . RC 1
  ERR "Input is not complete !!!! \\(TxtCompeiGain\\)")
norix_compute_test(missing-file
  ARGS compute ${CMAKE_CURRENT_BINARY_DIR}/no-such-project.sro RC 2
  ERR "no-such-project.sro\" cannot be read")
norix_compute_test(unknown-option
  ARGS compute ${compute_fixtures}/variant-0.sro --jsn RC 2
  ERR "compute does not know the option \"--jsn\"")
norix_compute_test(option-without-value
  ARGS compute ${compute_fixtures}/variant-0.sro --c2 RC 2
  ERR "--c2 needs a value")

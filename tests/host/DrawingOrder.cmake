# Serves the host PROGRAM the drawing DRAWING with its items in another order and passes when the run
# exits 0 with the output of the drawing as it is: the same lines, each as often, in any order, with
# times and rates masked. ORDER is "reversed" (the items last to first) or a seed, which shuffles
# them the same way every time; an item's parts stay inside it. The drawing served is written to
# OUT, its trace to OUT.trace. The output of the drawing as it is comes from BASE, which the run
# with ORDER "as-it-is" writes (its trace in BASE.trace), so that each order need not repeat it.
cmake_policy(SET CMP0007 NEW)  # the output's empty lines count too

# One run: its output as a sorted list of lines, each time and rate masked; fails unless it exits 0
# without a sanitizer's finding.
function(run_host served trace result)
  file(REMOVE "${trace}")
  execute_process(COMMAND ${PROGRAM} --drawing ${served} --trace ${trace}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR errors MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "${PROGRAM} on ${served} exited ${code} (trace in ${trace}):\n${output}\n${errors}")
  endif()
  string(REGEX REPLACE "[0-9]+\\.[0-9]+ s" "# s" output "${output}")
  string(REGEX REPLACE "\\([0-9.]+ ([a-z ]+) per second\\)" "(# \\1 per second)" output "${output}")
  # A list of lines: brackets and semicolons would split or join them.
  string(REPLACE ";" "<semicolon>" output "${output}")
  string(REPLACE "[" "<open>" output "${output}")
  string(REPLACE "]" "<close>" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  list(SORT lines)
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

if(ORDER STREQUAL "as-it-is")
  run_host("${DRAWING}" "${BASE}.trace" lines)
  file(WRITE "${BASE}" "${lines}")
  return()
endif()
file(READ "${BASE}" expected)

file(READ "${DRAWING}" drawing)

# The items: each from its line's "  <AnnotationElement" (parts are indented deeper) to the end of
# its closing line.
set(open_tag "\n  <AnnotationElement")
set(close_tag "\n  </AnnotationElement>\n")
string(LENGTH "${close_tag}" close_length)
string(FIND "${drawing}" "${open_tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DRAWING} holds no items")
endif()
math(EXPR at "${at} + 1")
string(SUBSTRING "${drawing}" 0 ${at} head)
string(SUBSTRING "${drawing}" ${at} -1 rest)
set(count 0)
while(rest MATCHES "^  <AnnotationElement")
  string(FIND "${rest}" "${close_tag}" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${DRAWING}: item ${count} is not closed on a line of its own")
  endif()
  math(EXPR end "${end} + ${close_length}")
  string(SUBSTRING "${rest}" 0 ${end} item_${count})
  string(SUBSTRING "${rest}" ${end} -1 rest)
  math(EXPR count "${count} + 1")
endwhile()
if(count LESS 2)
  message(FATAL_ERROR "${DRAWING} holds ${count} items: no other order to try")
endif()

# The order, as item numbers: reversed, or shuffled from the seed, each place in turn taking one of
# the items not yet placed.
math(EXPR last "${count} - 1")
set(order)
foreach(index RANGE ${last})
  list(APPEND order ${index})
endforeach()
if(ORDER STREQUAL "reversed")
  list(REVERSE order)
elseif(ORDER MATCHES "^[0-9]+$")
  string(RANDOM LENGTH 1 RANDOM_SEED ${ORDER} seeded)
  math(EXPR before_last "${count} - 2")
  foreach(index RANGE ${before_last})
    string(RANDOM LENGTH 6 ALPHABET 0123456789 draw)
    math(EXPR other "${index} + 1${draw} % (${count} - ${index})")
    list(GET order ${index} mine)
    list(GET order ${other} theirs)
    list(REMOVE_AT order ${index})
    list(INSERT order ${index} ${theirs})
    list(REMOVE_AT order ${other})
    list(INSERT order ${other} ${mine})
  endforeach()
else()
  message(FATAL_ERROR "ORDER is \"as-it-is\", \"reversed\" or a seed, not \"${ORDER}\"")
endif()

set(reordered "${head}")
set(references)
foreach(index IN LISTS order)
  string(APPEND reordered "${item_${index}}")
  string(REGEX MATCH "ServerReference=\"[^\"]*\"" reference "${item_${index}}")
  string(REGEX REPLACE ".*\"(.*)\"" "\\1" reference "${reference}")
  list(APPEND references ${reference})
endforeach()
string(APPEND reordered "${rest}")
file(WRITE "${OUT}" "${reordered}")
string(REPLACE ";" " " references "${references}")
message(STATUS "items in the order ${references}")

run_host("${OUT}" "${OUT}.trace" actual)
if(NOT actual STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${actual})
  set(extra ${actual})
  list(REMOVE_ITEM extra ${expected})
  foreach(list missing extra)
    string(REPLACE ";" "\n  " ${list} "${${list}}")
    string(REPLACE "<open>" "[" ${list} "${${list}}")
    string(REPLACE "<close>" "]" ${list} "${${list}}")
    string(REPLACE "<semicolon>" ";" ${list} "${${list}}")
  endforeach()
  message(FATAL_ERROR "${PROGRAM} on ${OUT} (items ${references}) printed other lines than on ${DRAWING} as it is; "
                      "only there:\n  ${missing}\nonly here:\n  ${extra}\n(a line both print, but not as often, is in "
                      "neither list)")
endif()

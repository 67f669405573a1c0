# Runs the layering check on a tree that breaks the order and expects it to refuse the tree with
# the report of the golden file (VNM_UPDATE_GOLDEN=1 writes the report there instead).
execute_process(
  COMMAND ${CHECK} ${TREE} ${TREE}/layers.md ${TREE}/target-links.txt
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the check ended with ${rc} on a tree that breaks the order, not 1:\n${report}${errors}")
endif()
if("$ENV{VNM_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE ${GOLDEN} "${report}")
  return()
endif()
if(NOT EXISTS ${GOLDEN})
  message(FATAL_ERROR "no golden file ${GOLDEN}; scripts/update-golden writes it")
endif()
file(READ ${GOLDEN} expected)
if(NOT report STREQUAL expected)
  message(FATAL_ERROR "the check's report differs from ${GOLDEN}:\n${report}")
endif()

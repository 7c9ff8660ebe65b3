# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with OPTION: it must end with status 0 and print what the regular expression EXPECTED matches.
execute_process(COMMAND ${PROGRAM} ${OPTION} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OPTION}: status ${status}\n${out}${err}")
endif()
string(REGEX MATCH "${EXPECTED}" found "${out}")
if(found STREQUAL "")
  message(FATAL_ERROR "${OPTION}: \"${EXPECTED}\" not printed:\n${out}")
endif()
message("${out}")

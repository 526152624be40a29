# SPDX-License-Identifier: Apache-2.0
# cmake -DLUPDATE=… -DSOURCE_DIR=… -DWORK_DIR=… -P check_translations.cmake
# Runs lupdate over every source of shell/ into a copy of the shipped
# English catalog and fails when any text is left without its translation
# (a text new to the catalog comes in unfinished), and when the copy holds
# a text the sources no longer have (the catalog is out of date).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(catalog ${WORK_DIR}/varo_en.ts)
file(COPY_FILE ${SOURCE_DIR}/shell/translations/varo_en.ts ${catalog})
file(GLOB sources ${SOURCE_DIR}/shell/*.cpp)
execute_process(COMMAND ${LUPDATE} -locations none -I ${SOURCE_DIR} -source-language zh_CN ${sources} -ts ${catalog}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE warned)
message("${said}${warned}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status})")
endif()
if(warned MATCHES "warning|Qualifying with unknown|Ignoring definition")
  message(FATAL_ERROR "lupdate could not read every text of the sources")
endif()
if(NOT said MATCHES "Found ([0-9]+) source text\\(s\\) \\(0 new and ([0-9]+) already existing\\)")
  message(FATAL_ERROR "the sources hold texts the English catalog does not have")
endif()
file(READ ${catalog} text)
string(REGEX MATCHALL "<translation type=\"unfinished\"" unfinished "${text}")
list(LENGTH unfinished unfinished_count)
string(REGEX MATCHALL "<translation type=\"(vanished|obsolete)\"" vanished "${text}")
list(LENGTH vanished vanished_count)
if(unfinished_count GREATER 0 OR vanished_count GREATER 0)
  message(FATAL_ERROR "the English catalog has ${unfinished_count} unfinished and ${vanished_count} vanished texts")
endif()
message("The English catalog translates all ${CMAKE_MATCH_1} texts of the desktop.")

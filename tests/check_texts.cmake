# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.25)
# Fails when a string literal of the engine or the front end varo-cli holds
# a Han character: the engine's texts are ids, and their Chinese words stand
# in the Chinese catalog (core/texts_zh.inc) alone, so that every text has
# its English one. Comments may speak Chinese; a literal may hold Chinese
# punctuation and symbols (°, ″, the full-width colon), which are not words.
#
# A Han character is U+3400–U+9FFF: in UTF-8 a lead byte E4–E9, or E3
# followed by 90–BF.
string(ASCII 227 e3)
string(ASCII 228 e4)
string(ASCII 233 e9)
string(ASCII 144 x90)
string(ASCII 191 xbf)
set(han "[${e4}-${e9}]|${e3}[${x90}-${xbf}]")

# Folders whose texts are still written in place (-DNOT_YET_CONVERTED=a;b),
# for a folder on its way to the catalogs.
set(not_yet_converted ${NOT_YET_CONVERTED})

set(violations "")
foreach(folder core input adjust export app plot cli)
  if(folder IN_LIST not_yet_converted)
    continue()
  endif()
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    # Line by line, each a list element of its own: the brackets and
    # semicolons of the code would otherwise join or split the elements of
    # CMake's list (an unbalanced "[" joins every line up to its "]").
    file(READ ${source} content)
    string(REPLACE "[" "(" content "${content}")
    string(REPLACE "]" ")" content "${content}")
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      string(STRIP "${line}" code)
      if(code MATCHES "^(//|\\*|/\\*)")
        continue()
      endif()
      # What follows " // " is a comment: a literal does not hold that.
      string(FIND "${code}" " // " comment)
      if(comment GREATER -1)
        string(SUBSTRING "${code}" 0 ${comment} code)
      endif()
      string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" literals "${code}")
      foreach(literal IN LISTS literals)
        if(literal MATCHES "${han}")
          file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
          string(APPEND violations "  ${name}:${number}: ${literal}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Chinese words outside the Chinese catalog (give each text an id in core/texts_zh.inc and core/texts_en.inc):\n${violations}")
endif()

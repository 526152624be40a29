# SPDX-License-Identifier: Apache-2.0
# The desktop entry claims no file types: Varo's observation files are plain
# text, and claiming text/plain would offer Varo for every text file.
# Files are opened with it through "Open With" (Exec takes %F).
#   -DENTRY=shell/varo.desktop
cmake_policy(SET CMP0057 NEW)
file(STRINGS "${ENTRY}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^MimeType=")
    message(FATAL_ERROR "${ENTRY} declares '${line}'")
  endif()
endforeach()
if(NOT "Exec=varo %F" IN_LIST lines)
  message(FATAL_ERROR "${ENTRY} does not start varo with the files given")
endif()

# SPDX-License-Identifier: Apache-2.0
cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a folder it may not use.
# The engine's folders stand on each other as core <- input, adjust, export
# <- app, with the numeric library sparse (no surveying, nothing of ours)
# under adjust; the plot stands on the model and the export file; the two
# front ends use the engine and the plot, and never each other. The sparse
# library's tests use it alone.
set(allowed_core core)
set(allowed_input core input)
set(allowed_sparse sparse)
set(allowed_adjust core sparse adjust)
set(allowed_export core export)
set(allowed_app core input sparse adjust export app)
set(allowed_plot core export plot)
set(allowed_cli core input sparse adjust export app plot cli)
set(allowed_shell core input sparse adjust export app plot shell)
set(allowed_tests/sparse sparse)
set(ours core input sparse adjust export app plot cli shell bench tests fuzz)

set(violations "")
foreach(folder core input sparse adjust export app plot cli shell tests/sparse)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" used "${line}")
      if(used IN_LIST ours AND NOT used IN_LIST allowed_${folder})
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND violations "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "includes across the layers:\n${violations}")
endif()

# SPDX-License-Identifier: Apache-2.0
# cmake -DOBJECT=… -DOUTPUT=… -DNM=… -DOBJCOPY=… -P private_symbols.cmake
# Copies an object of the dense kernels with every symbol it defines renamed
# apart (a suffix of the object's instruction set), but the kernels'
# own: the Eigen and standard-library functions it instantiates, compiled
# for its instruction set, then stand in for no other object's copies, and
# the linker cannot pick an AVX-512 one for a processor without it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${OBJECT}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(isa ${OUTPUT} NAME_WE)
string(REPLACE "\n" ";" lines "${listing}")
set(renames "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) [A-Za-z] ")
    set(symbol ${CMAKE_MATCH_1})
    if(NOT symbol MATCHES "^_ZN4varo5dense")
      string(APPEND renames "${symbol} ${symbol}.${isa}\n")
    endif()
  endif()
endforeach()
file(WRITE ${OUTPUT}.renames "${renames}")
execute_process(COMMAND ${OBJCOPY} --redefine-syms=${OUTPUT}.renames ${OBJECT} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)

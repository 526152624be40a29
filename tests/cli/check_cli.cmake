# SPDX-License-Identifier: Apache-2.0
# Runs varo-cli once and checks its exit code, and optionally a pattern in
# its stdout or stderr and files it must have written.
#   -DCLI=… -DARGS="a;b;c" -DEXPECT_CODE=n [-DSTDOUT_MATCH=re] [-DSTDERR_MATCH=re]
#   [-DWORKDIR=dir] [-DCOMPARE="written;golden;…"]
#   [-DCOPY="source;name;…"]   files put into WORKDIR under name before the run
#   [-DPREFIX="cmd;arg;…"]     what varo-cli is run under (an environment, a limit)
#   [-DCHECK_FILES=ON -DFILES="name;…"]  every entry WORKDIR must hold afterwards, hidden ones included
#   [-DLACKS="regex;name;…"]   written files (in WORKDIR) in which stdout, stderr and the files hold no match
if(WORKDIR)
  file(REMOVE_RECURSE "${WORKDIR}")
  file(MAKE_DIRECTORY "${WORKDIR}")
endif()
while(COPY)
  list(POP_FRONT COPY source name)
  file(COPY_FILE "${source}" "${WORKDIR}/${name}")
endwhile()
# The language follows the locale: the reviewed outputs are those of a
# system that names no language, whatever the machine running the tests has.
set(ENV{LANG} C.UTF-8)
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
execute_process(COMMAND ${PREFIX} "${CLI}" ${ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                WORKING_DIRECTORY "${WORKDIR}")
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(STDOUT_MATCH AND NOT out MATCHES "${STDOUT_MATCH}")
  message(FATAL_ERROR "stdout does not match '${STDOUT_MATCH}':\n${out}")
endif()
if(STDERR_MATCH AND NOT err MATCHES "${STDERR_MATCH}")
  message(FATAL_ERROR "stderr does not match '${STDERR_MATCH}':\n${err}")
endif()
if(LACKS)
  list(POP_FRONT LACKS absent)
  foreach(text IN ITEMS out err)
    if(${text} MATCHES "${absent}")
      message(FATAL_ERROR "std${text} holds '${CMAKE_MATCH_0}':\n${${text}}")
    endif()
  endforeach()
  foreach(name IN LISTS LACKS)
    file(READ "${WORKDIR}/${name}" content)
    if(content MATCHES "${absent}")
      message(FATAL_ERROR "${name} holds '${CMAKE_MATCH_0}'")
    endif()
  endforeach()
endif()
while(COMPARE)
  list(POP_FRONT COMPARE written golden)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${written}" "${golden}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${written} differs from the reviewed ${golden}")
  endif()
endwhile()
if(CHECK_FILES)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${WORKDIR}" "${WORKDIR}/*" "${WORKDIR}/.*")
  list(SORT entries)
  list(SORT FILES)
  if(NOT entries STREQUAL FILES)
    message(FATAL_ERROR "the folder holds '${entries}', expected '${FILES}'")
  endif()
endif()

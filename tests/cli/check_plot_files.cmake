# SPDX-License-Identifier: Apache-2.0
# Runs varo-cli with neither a display nor a platform named, asking for the
# plot as PDF, SVG and PNG, and checks that each file is what its name says
# (its first bytes) and that the PNG has the page's shape.
#   -DCLI=… -DINPUT=observation file -DWORKDIR=dir -DPAGE_ARGS="…" -DPORTRAIT=ON|OFF [-DSVG_MATCH=re]
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        "${CLI}" --planar "${INPUT}" --plot-pdf 网.pdf --plot-svg 网.svg --plot-png 网.png ${PAGE_ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err WORKING_DIRECTORY "${WORKDIR}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\nstderr:\n${err}")
endif()
# name; hex of its first bytes
foreach(check "网.pdf;255044462d" "网.svg;3c3f786d6c" "网.png;89504e470d0a1a0a")
  list(GET check 0 name)
  list(GET check 1 magic)
  string(LENGTH "${magic}" hexLength)
  math(EXPR bytes "${hexLength} / 2")
  file(READ "${WORKDIR}/${name}" head LIMIT ${bytes} HEX)
  if(NOT head STREQUAL magic)
    message(FATAL_ERROR "${name} starts with ${head}, not ${magic}")
  endif()
endforeach()
file(READ "${WORKDIR}/网.svg" svg)
if(NOT svg MATCHES ">导1<" OR NOT svg MATCHES ">GPS01<")
  message(FATAL_ERROR "the SVG lacks the station names")
endif()
# The title block: the network's name, the scale, m0 and the ellipses' factor.
foreach(title ">导线网 控制网图<" ">比例尺 1:[0-9]+ +打印日期 [0-9-]+<" ">m0 = 1.328″<" ">误差椭圆放大 [0-9]+ 倍")
  if(NOT svg MATCHES "${title}")
    message(FATAL_ERROR "the SVG's title block lacks '${title}'")
  endif()
endforeach()
if(SVG_MATCH AND NOT svg MATCHES "${SVG_MATCH}")
  message(FATAL_ERROR "the SVG lacks '${SVG_MATCH}'")
endif()
# The PNG's IHDR: width and height, four bytes each, from byte 16.
file(READ "${WORKDIR}/网.png" ihdr OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${ihdr}" 0 8 widthHex)
string(SUBSTRING "${ihdr}" 8 8 heightHex)
math(EXPR width "0x${widthHex}")
math(EXPR height "0x${heightHex}")
if(PORTRAIT AND NOT width LESS height)
  message(FATAL_ERROR "a portrait page of ${width} × ${height}")
elseif(NOT PORTRAIT AND NOT width GREATER height)
  message(FATAL_ERROR "a landscape page of ${width} × ${height}")
endif()

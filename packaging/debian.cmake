# SPDX-License-Identifier: Apache-2.0
# The Debian package (scripts/package): what it installs beyond the programs
# and the examples, and how CPack makes it. The version is the project's;
# the top entry of packaging/changelog must name it and gives the date of the
# release to the manual pages.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
if(NOT changelog_top MATCHES "^varo \\(${VARO_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${changelog_top}\", not with version ${VARO_PACKAGE_VERSION}")
endif()
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    set(numbers 01 02 03 04 05 06 07 08 09 10 11 12)
    list(FIND months ${CMAKE_MATCH_2} month)
    list(GET numbers ${month} month)
    set(day ${CMAKE_MATCH_1})
    string(LENGTH "${day}" day_digits)
    if(day_digits EQUAL 1)
      set(day 0${day})
    endif()
    set(VARO_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${day}")
    break()
  endif()
endforeach()

# Manual pages and the changelog go compressed, as Debian keeps them.
set(doc_dir ${PROJECT_BINARY_DIR}/packaging)
set(compressed "")
foreach(page varo varo-cli)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${doc_dir}/${page}.1 @ONLY)
  list(APPEND compressed ${page}.1)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${doc_dir}/changelog COPYONLY)
list(APPEND compressed changelog)
set(gz_files "")
foreach(name IN LISTS compressed)
  add_custom_command(OUTPUT ${doc_dir}/${name}.gz
                     COMMAND gzip -9nc ${name} > ${name}.gz
                     DEPENDS ${doc_dir}/${name}
                     WORKING_DIRECTORY ${doc_dir} VERBATIM)
  list(APPEND gz_files ${doc_dir}/${name}.gz)
endforeach()
# The Chinese manual pages, under the locale's folder (man shows them where
# the locale is Chinese): groff breaks lines only at spaces, so the build
# marks where a line of Chinese may break.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(MAKE_DIRECTORY ${doc_dir}/zh_CN)
foreach(page varo varo-cli)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/zh_CN/${page}.1.in ${doc_dir}/zh_CN/${page}.1.unbroken @ONLY)
  add_custom_command(OUTPUT ${doc_dir}/zh_CN/${page}.1.gz
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/man_line_breaks.py
                             ${page}.1.unbroken ${page}.1
                     COMMAND gzip -9nc ${page}.1 > ${page}.1.gz
                     DEPENDS ${doc_dir}/zh_CN/${page}.1.unbroken ${CMAKE_CURRENT_LIST_DIR}/man_line_breaks.py
                     WORKING_DIRECTORY ${doc_dir}/zh_CN VERBATIM)
  list(APPEND gz_files ${doc_dir}/zh_CN/${page}.1.gz)
endforeach()
add_custom_target(varo_docs ALL DEPENDS ${gz_files})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES ${doc_dir}/varo-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/zh_CN/varo-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
if(VARO_SHELL)
  install(FILES ${doc_dir}/varo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${doc_dir}/zh_CN/varo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
endif()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varo)
# The layout of the JSON results, for the programs that read them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/varo-results.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varo)
install(FILES ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varo )

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varo)
set(CPACK_PACKAGE_VERSION ${VARO_PACKAGE_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${VARO_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Varo maintainers <maintainers@users.noreply.c-seed-c1dbbb7f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "least-squares adjustment of surveying control networks")
set(CPACK_PACKAGE_DESCRIPTION
    "Varo reads field observations - directions, distances and known azimuths of\n"
    "a horizontal network, height differences of a levelling network, or both in\n"
    "the data file of the PingChaYi adjustment software - computes approximate\n"
    "coordinates and heights, adjusts both networks by indirect observations and\n"
    "writes the results: an HTML report with a drawing of the network, a table and\n"
    "a workbook for spreadsheets and a coordinate file for the CASS mapping\n"
    "software. Its reports and files are Chinese, in the GBK code page; the\n"
    "desktop program speaks Chinese or English, as the locale or its setting\n"
    "says, and the manual pages come in both languages.\n"
    "\n"
    "The package holds the desktop program varo (Qt 6) and varo-cli, which runs\n"
    "the same work from the command line.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are what dpkg-shlibdeps finds the programs linked against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library names: the X11 platform of the desktop program, Qt's
# Chinese texts for its dialogs, and a font with the Chinese names and
# texts for the windows and the plot files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT deb_arch)
  set(deb_arch amd64)
endif()
set(CPACK_DEBIAN_FILE_NAME "varo_${VARO_PACKAGE_VERSION}_${deb_arch}.deb")
include(CPack)

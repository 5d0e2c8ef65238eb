# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program folder (program, converter, interpreter, guide side
# by side, as they must be), a launcher in bin/, a desktop entry, an icon,
# the MIME type of the databases, the manual pages and the software
# centre's entry.
include(GNUInstallDirs)

set(SKRIBBON_PROGRAM_SUBDIR "${CMAKE_INSTALL_LIBDIR}/skribbon")
set(SKRIBBON_PROGRAM_DIR "${CMAKE_INSTALL_PREFIX}/${SKRIBBON_PROGRAM_SUBDIR}")

foreach(target skribbon bugbmp skribbon-cmd)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${SKRIBBON_PROGRAM_SUBDIR})
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/skribbon.txt DESTINATION ${SKRIBBON_PROGRAM_SUBDIR})

file(RELATIVE_PATH SKRIBBON_BIN_TO_PROGRAM "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${SKRIBBON_PROGRAM_DIR}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/skribbon.in ${CMAKE_BINARY_DIR}/packaging/skribbon @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/skribbon DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry and the software centre's entry share one id.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${SKRIBBON_APP_ID}.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME skribbon.xml)

# The screenshot is published under the web page, whether or not that ends
# in a slash.
string(REGEX REPLACE "/+$" "" SKRIBBON_WEB_BASE "${SKRIBBON_WEB_PAGE}")
set(SKRIBBON_SCREENSHOT_URL "${SKRIBBON_WEB_BASE}/screenshots/main-window.png")
set(SKRIBBON_METAINFO "${CMAKE_BINARY_DIR}/packaging/${SKRIBBON_APP_ID}.metainfo.xml")
configure_file(${CMAKE_SOURCE_DIR}/packaging/skribbon.metainfo.xml.in ${SKRIBBON_METAINFO} @ONLY)
install(FILES ${SKRIBBON_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, their version taken from the project.
foreach(page skribbon bugbmp.exe skribbon-thumbnailer)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

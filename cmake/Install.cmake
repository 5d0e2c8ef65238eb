# Installs the program folder (program, converter, interpreter, guide side
# by side, as they must be), a launcher in bin/, a desktop entry, an icon and
# the MIME type of the databases.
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
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skribbon-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME skribbon.xml)

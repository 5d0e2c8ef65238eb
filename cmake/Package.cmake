# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of everything that is installed: cpack -G DEB in the
# build folder. Its Depends come from the libraries the programs link
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skribbon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${SKRIBBON_CONTACT_NAME}")
set(CPACK_PACKAGE_CONTACT "${SKRIBBON_CONTACT_NAME} <${SKRIBBON_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the sketches of Palm OS Diddle and DiddleBug")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Skribbon turns the sketches drawn on a Palm OS handheld with Diddle or\n"
    "DiddleBug into pictures to look at, print and keep. It reads the sketch\n"
    "databases that a HotSync backup leaves on the computer and shows every\n"
    "sketch in a window of its own. File managers show each database with its\n"
    "first sketch as icon.")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SKRIBBON_WEB_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Save As writes TIFF and WebP through the image format plug-ins; View and
# Open hand pictures to xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Compressed manual pages, a changelog, the copyright file and the lintian
# notes, added to the
# staged files of the package only.
execute_process(COMMAND date -u -R -d "${SKRIBBON_RELEASE_DATE}"
                OUTPUT_VARIABLE SKRIBBON_DEB_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(SKRIBBON_DEB_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${SKRIBBON_DEB_CHANGELOG} @ONLY)
# The licence statement Debian asks for, in its machine-readable format.
string(SUBSTRING "${SKRIBBON_RELEASE_DATE}" 0 4 SKRIBBON_COPYRIGHT_YEAR)
set(SKRIBBON_DEB_COPYRIGHT ${CMAKE_BINARY_DIR}/packaging/copyright)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${SKRIBBON_DEB_COPYRIGHT} @ONLY)
string(REGEX REPLACE "^/+" "" SKRIBBON_DEB_PROGRAM_PATH
       "${CPACK_PACKAGING_INSTALL_PREFIX}/${SKRIBBON_PROGRAM_SUBDIR}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian-files.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/debian-files.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/packaging/debian-files.cmake)

include(CPack)

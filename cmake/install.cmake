# Installs the game as Linux games are installed (GNUInstallDirs): the program in bin/; under
# share/ its desktop entry, its icon at the hicolor sizes and as SVG, its AppStream metainfo, its
# man page tovi(1) and the guides to drive mode and level packs. CPack then makes a Debian
# package of the same files (scripts/package). The program reads no file of ours at run time:
# the built-in pack and the sound clips are compiled in, and the font is Debian's, found through
# fontconfig. So an installed tovi runs from any prefix, moved or not.
# Needs rsvg-convert (Debian's librsvg2-bin) for the icons and bash with gzip for the man page.
include(GNUInstallDirs)

# The name the desktop knows the game by: desktop entry, icon and metainfo share it.
set(TOVI_APP_ID net.toviquiz.tovi)
set(TOVI_SUMMARY "Type the answer, clear the level")
# No licence has been chosen for the game yet: all rights reserved.
set(TOVI_LICENSE LicenseRef-proprietary)
set(TOVI_HOMEPAGE "https://toviquiz.net/" CACHE STRING "The game's home page")
set(TOVI_SCREENSHOT_URL "https://toviquiz.net/screenshots/level.png" CACHE STRING
    "Where docs/screenshots/level.png is published, for software centres")
set(TOVI_MAINTAINER "The Tovi Quiz team <team@toviquiz.net>" CACHE STRING
    "The Debian package's maintainer")

set(TOVI_DATA_OUT ${PROJECT_BINARY_DIR}/data)
set(TOVI_DESKTOP_FILE ${TOVI_DATA_OUT}/${TOVI_APP_ID}.desktop)
set(TOVI_METAINFO_FILE ${TOVI_DATA_OUT}/${TOVI_APP_ID}.metainfo.xml)
set(TOVI_MAN_PAGE ${TOVI_DATA_OUT}/tovi.1.gz)
set(TOVI_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tovi-quiz)
configure_file(${PROJECT_SOURCE_DIR}/data/tovi.desktop.in ${TOVI_DESKTOP_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/tovi.metainfo.xml.in ${TOVI_METAINFO_FILE} @ONLY)

# The icon: one SVG of ours, rendered to each hicolor size at build time.
find_program(TOVI_RSVG_CONVERT rsvg-convert)
if(NOT TOVI_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the game's icon; install the Debian package "
                      "librsvg2-bin (scripts/install-deps does)")
endif()
set(TOVI_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/tovi.svg)
set(TOVI_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TOVI_ICON_PNGS "")
foreach(size IN LISTS TOVI_ICON_SIZES)
  set(png ${TOVI_DATA_OUT}/icons/${size}x${size}/${TOVI_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOVI_DATA_OUT}/icons/${size}x${size}
    COMMAND ${TOVI_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TOVI_ICON_SVG}
    DEPENDS ${TOVI_ICON_SVG}
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND TOVI_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${TOVI_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TOVI_APP_ID}.svg)

# The man page, from the help of the program just linked.
add_custom_command(
  OUTPUT ${TOVI_MAN_PAGE}
  COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/man_page.sh $<TARGET_FILE:tovi> ${TOVI_MAN_PAGE}
          "Tovi Quiz, a portrait quiz game"
          "The guides to drive mode and to level packs: drive.md and level-packs.md in ${TOVI_DOC_DIR} under the prefix the game is installed in (/usr for the Debian package)."
  DEPENDS tovi ${PROJECT_SOURCE_DIR}/cmake/man_page.sh
  COMMENT "Writing the man page tovi(1) from the program's help"
  VERBATIM)

add_custom_target(tovi_desktop_files ALL DEPENDS ${TOVI_ICON_PNGS} ${TOVI_MAN_PAGE})

install(TARGETS tovi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window and its media, opened by the program on demand (app/modules.h); private modules,
# not libraries for others, so under libexec (no ldconfig, which a package would run for lib/).
install(TARGETS tovi_window tovi_window_media LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tovi)
install(FILES ${TOVI_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOVI_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TOVI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/drive.md ${PROJECT_SOURCE_DIR}/docs/level-packs.md
        DESTINATION ${TOVI_DOC_DIR})

# The Debian package: `cpack -G DEB` in the build directory, or scripts/package. Its
# dependencies are those of the libraries the program links (dpkg-shlibdeps), and the font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovi-quiz)
set(CPACK_PACKAGE_VENDOR "The Tovi Quiz team")
set(CPACK_PACKAGE_CONTACT "${TOVI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait quiz game: type the answer, clear the level")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Fifteen categories of questions in pages of twenty levels. Type the answer; a right one "
       "clears the level and pays Tovi Coins, which buy hints. Plays in a window, or in the "
       "terminal where there is no display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOVI_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# fontconfig finds the fonts by name at run time, so no library brings them in: NanumGothic, and
# Noto Sans and its scripts for the letters it lacks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, fonts-noto-core")
include(CPack)

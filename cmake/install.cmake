# Installing like a desktop program: the binary, the HTML help, a desktop entry, the icon in the
# hicolor theme and the manual page; `cpack` (scripts/package) makes a Debian package of the same tree.
include(GNUInstallDirs)

set(QUORBEL_HELP_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quorbel/help)

install(TARGETS quorbel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${QUORBEL_HELP_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorbel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The manual page names the help where the install puts it; Debian wants manual pages compressed.
set(QUORBEL_HELP_PATH ${CMAKE_INSTALL_FULL_DATADIR}/quorbel/help)
configure_file(${CMAKE_SOURCE_DIR}/desktop/quorbel.1 ${CMAKE_BINARY_DIR}/desktop/quorbel.1 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/desktop/quorbel.1.gz
  COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/desktop/quorbel.1 > ${CMAKE_BINARY_DIR}/desktop/quorbel.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/desktop/quorbel.1
  VERBATIM)
set(QUORBEL_DESKTOP_FILES ${CMAKE_BINARY_DIR}/desktop/quorbel.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/desktop/quorbel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icons are made from the program's own 32-pixel icon, scaled for the sizes desktops ask for.
find_program(IMAGEMAGICK_CONVERT convert)
if(IMAGEMAGICK_CONVERT)
  foreach(size 16 32 48)
    set(icon ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/quorbel.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}
      COMMAND ${IMAGEMAGICK_CONVERT} xpm:${CMAKE_SOURCE_DIR}/resources/icons/down.xpm -resize ${size}x${size}
              -strip png:${icon}
      DEPENDS ${CMAKE_SOURCE_DIR}/resources/icons/down.xpm
      VERBATIM)
    list(APPEND QUORBEL_DESKTOP_FILES ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "ImageMagick's convert not found: the icons are neither made nor installed")
endif()
add_custom_target(quorbel_desktop_files ALL DEPENDS ${QUORBEL_DESKTOP_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fetch files from HTTP and FTP servers and send files to them")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorbel keeps one work list per direction, URLs to receive and local files to send, and walks it
with resume, proxies, scripted proxy logins, scheduling and repeat passes. It runs as a desktop
window or, with --headless, unattended from scripts and cron.")
set(CPACK_PACKAGE_CONTACT "Quorbel developers <quorbel@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# dpkg-shlibdeps declares the libraries the binary really links (FLTK, X11, OpenSSL, libssh2 once
# sftp:// uses it, the C++ runtime): no list to keep here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

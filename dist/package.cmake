# The Debian package, built by CPack from the install rules: `make deb` at the
# top, or `cmake --build build --target deb`, writes build/kravelon_<version>_<arch>.deb.
# It installs under /usr, with the program in /usr/games as Debian wants for
# games; its dependencies come from the program's shared libraries
# (dpkg-shlibdeps).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kravelon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Kravelon developers <kravelon@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D marble-tilting puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Kravelon shows a board of stone, ice and mud from above. Tilt it with the
arrow keys until every coloured marble rests on the pad of its colour, past
walls, holes, slopes, doors, buttons and teleporters.

The game needs OpenGL; settings and saved games are kept in the player's
home directory.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL.so.1 itself when the display opens, so no library of the
# program names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# xmessage shows fatal errors in a window; the game runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "x11-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/deb_layout.cmake)
# Directories in the package as Debian has them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Packaging needs only the targets below, not every test program of `all`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
add_dependencies(deb kravelon data_pak dist_files)

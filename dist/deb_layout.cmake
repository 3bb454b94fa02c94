# Run by CPack on the staged package before it is built: Debian keeps the
# programs of games in /usr/games. The program finds its data the same way
# from there, as both folders sit one level below /usr.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(EXISTS ${staged}/bin/kravelon)
  file(MAKE_DIRECTORY ${staged}/games)
  file(RENAME ${staged}/bin/kravelon ${staged}/games/kravelon)
  file(REMOVE_RECURSE ${staged}/bin)
endif()

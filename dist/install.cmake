# What `cmake --install` puts under the prefix (DESTDIR is honoured):
#   bin/kravelon
#   share/games/kravelon/data.pak, config.ini (the default settings)
#   share/applications/org.kravelon.Kravelon.desktop
#   share/metainfo/org.kravelon.Kravelon.metainfo.xml
#   share/icons/hicolor/<n>x<n>/apps/kravelon.png
#   share/man/man6/kravelon.6.gz
#   share/doc/kravelon/copyright, changelog.gz

set(KV_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(KV_APP_ID org.kravelon.Kravelon)
file(MAKE_DIRECTORY ${KV_DIST_DIR})

# The release date of the metainfo and the manual page: the date of the build,
# unless SOURCE_DATE_EPOCH fixes it for a reproducible package.
string(TIMESTAMP KV_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_SOURCE_DIR}/dist/${KV_APP_ID}.metainfo.xml.in
  ${KV_DIST_DIR}/${KV_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/kravelon.6.in ${KV_DIST_DIR}/kravelon.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${KV_DIST_DIR}/changelog @ONLY)

# Icons from our own generator, at every size of the hicolor theme.
add_custom_command(OUTPUT ${KV_DIST_DIR}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${KV_DIST_DIR}/icons
  COMMAND icongen ${KV_DIST_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${KV_DIST_DIR}/icons.stamp
  DEPENDS icongen COMMENT "Drawing the icons" VERBATIM)

# Debian wants manual pages and changelogs compressed, without a time stamp.
function(kv_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${source} ${target}
    DEPENDS ${source} VERBATIM)
endfunction()
kv_gzip(${KV_DIST_DIR}/kravelon.6 ${KV_DIST_DIR}/kravelon.6.gz)
kv_gzip(${KV_DIST_DIR}/changelog ${KV_DIST_DIR}/changelog.gz)

add_custom_target(dist_files ALL DEPENDS
  ${KV_DIST_DIR}/icons.stamp ${KV_DIST_DIR}/kravelon.6.gz ${KV_DIST_DIR}/changelog.gz)

install(TARGETS kravelon RUNTIME DESTINATION ${KV_INSTALL_BINDIR})
install(FILES ${KV_PAK_FILE} ${CMAKE_SOURCE_DIR}/data/config.ini DESTINATION ${KV_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KV_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KV_DIST_DIR}/${KV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${KV_DIST_DIR}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${KV_DIST_DIR}/kravelon.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${KV_DIST_DIR}/changelog.gz
  DESTINATION share/doc/kravelon)

# Builds data.pak from the sources in data/ and from what the generators in
# tools/ write. Every member is first staged under ${KV_PAK_ROOT} with its
# member path (data/...), then the whole tree is zipped by mkpak.
#
# Each file in data/pak.d/ adds members with the helpers below; a part that
# runs a generator adds its outputs with kv_pak_generated().

set(KV_PAK_ROOT ${CMAKE_BINARY_DIR}/pakroot)
set(KV_PAK_FILE ${KV_RUN_DIR}/data.pak)
file(MAKE_DIRECTORY ${KV_PAK_ROOT})
set_property(GLOBAL PROPERTY KV_PAK_DEPENDS "")

# A member copied as it is: kv_pak_file(data/font.ini ${CMAKE_SOURCE_DIR}/data/font.ini)
function(kv_pak_file member source)
  set(out ${KV_PAK_ROOT}/${member})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
    DEPENDS ${source} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KV_PAK_DEPENDS ${out})
endfunction()

# A text member: UTF-8 in the repository, UTF-16LE with a byte-order mark and
# CR LF line breaks in the archive.
function(kv_pak_text member source)
  set(out ${KV_PAK_ROOT}/${member})
  add_custom_command(OUTPUT ${out}
    COMMAND mkpak utf16 ${source} ${out}
    DEPENDS ${source} mkpak VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KV_PAK_DEPENDS ${out})
endfunction()

# Outputs (files or stamp files) of a generator command that writes into
# ${KV_PAK_ROOT}; data.pak is rebuilt when any of them changes.
function(kv_pak_generated)
  set_property(GLOBAL APPEND PROPERTY KV_PAK_DEPENDS ${ARGN})
endfunction()

file(GLOB kv_pak_parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/pak.d/*.cmake)
foreach(part ${kv_pak_parts})
  include(${part})
endforeach()

get_property(kv_pak_depends GLOBAL PROPERTY KV_PAK_DEPENDS)
add_custom_command(OUTPUT ${KV_PAK_FILE}
  COMMAND mkpak pack ${KV_PAK_FILE} ${KV_PAK_ROOT}
  DEPENDS mkpak ${kv_pak_depends}
  COMMENT "Packing data.pak" VERBATIM)
add_custom_target(data_pak ALL DEPENDS ${KV_PAK_FILE})

# The run directory gets a default config.ini only when it has none: the
# player's settings are never overwritten by a build.
add_custom_target(run_dir ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data/config.ini -DDST=${KV_RUN_DIR}/config.ini
          -P ${CMAKE_SOURCE_DIR}/cmake/copy_if_missing.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/save
  VERBATIM)

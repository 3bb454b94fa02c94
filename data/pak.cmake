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

# Each part becomes a target of its own, pak_<part>, that data_pak waits for.
# A part's generators then run as soon as their own tool is built, beside
# the compiling of the other tools, instead of all together after the last
# tool: on a fresh build the slow image drawing overlaps the compiler.
file(GLOB kv_pak_parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/pak.d/*.cmake)
set(kv_pak_part_targets "")
foreach(part ${kv_pak_parts})
  get_property(kv_before GLOBAL PROPERTY KV_PAK_DEPENDS)
  include(${part})
  get_property(kv_after GLOBAL PROPERTY KV_PAK_DEPENDS)
  list(LENGTH kv_before kv_first)
  list(LENGTH kv_after kv_end)
  if(kv_end GREATER kv_first)
    math(EXPR kv_count "${kv_end} - ${kv_first}")
    list(SUBLIST kv_after ${kv_first} ${kv_count} kv_part_outputs)
    get_filename_component(kv_part_name ${part} NAME_WE)
    add_custom_target(pak_${kv_part_name} DEPENDS ${kv_part_outputs})
    list(APPEND kv_pak_part_targets pak_${kv_part_name})
  endif()
endforeach()

get_property(kv_pak_depends GLOBAL PROPERTY KV_PAK_DEPENDS)
add_custom_command(OUTPUT ${KV_PAK_FILE}
  COMMAND mkpak pack ${KV_PAK_FILE} ${KV_PAK_ROOT}
  DEPENDS mkpak ${kv_pak_depends}
  COMMENT "Packing data.pak" VERBATIM)
add_custom_target(data_pak ALL DEPENDS ${KV_PAK_FILE})
# The parts' targets build the members first, so data_pak only packs them.
if(kv_pak_part_targets)
  add_dependencies(data_pak ${kv_pak_part_targets})
endif()

# The run directory gets a default config.ini only when it has none: the
# player's settings are never overwritten by a build.
add_custom_target(run_dir ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/data/config.ini -DDST=${KV_RUN_DIR}/config.ini
          -P ${CMAKE_SOURCE_DIR}/cmake/copy_if_missing.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/save
  VERBATIM)

# The level files, compiled from the level sources by levelc. HARD plays the
# NORMAL file, so two files cover the three difficulties.
foreach(kv_level_set easy normal)
  set(kv_level_out ${KV_PAK_ROOT}/data/level/demo_${kv_level_set}.lvl)
  set(kv_level_src ${CMAKE_SOURCE_DIR}/data/level/${kv_level_set}.txt)
  add_custom_command(OUTPUT ${kv_level_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_PAK_ROOT}/data/level
    COMMAND levelc ${kv_level_out} ${kv_level_src}
    DEPENDS levelc ${kv_level_src}
    COMMENT "Compiling ${kv_level_set} levels" VERBATIM)
  kv_pak_generated(${kv_level_out})
endforeach()

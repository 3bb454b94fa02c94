# The level files, compiled from the level sources by levelc. HARD plays the
# NORMAL file, so two files cover the three difficulties. Beside each level
# file levelc writes the level names, hints and chapters per language in
# UTF-8; they enter the archive converted like the other language texts.
set(kv_level_stage ${CMAKE_BINARY_DIR}/levels)
foreach(kv_level_set easy normal)
  set(kv_level_src ${CMAKE_SOURCE_DIR}/data/level/${kv_level_set}.txt)
  set(kv_level_stem demo_${kv_level_set})
  set(kv_level_outs ${KV_PAK_ROOT}/data/level/${kv_level_stem}.lvl)
  set(kv_level_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kv_level_stage} ${KV_PAK_ROOT}/data/level
    COMMAND levelc ${kv_level_stage}/${kv_level_stem}.lvl ${kv_level_src}
    COMMAND ${CMAKE_COMMAND} -E copy ${kv_level_stage}/${kv_level_stem}.lvl ${kv_level_outs})
  foreach(lang en fr)
    set(kv_level_text ${KV_PAK_ROOT}/data/level/${kv_level_stem}_${lang}.txt)
    list(APPEND kv_level_outs ${kv_level_text})
    list(APPEND kv_level_commands
      COMMAND mkpak utf16 ${kv_level_stage}/${kv_level_stem}_${lang}.txt ${kv_level_text})
  endforeach()
  add_custom_command(OUTPUT ${kv_level_outs}
    ${kv_level_commands}
    DEPENDS levelc mkpak ${kv_level_src}
    COMMENT "Compiling ${kv_level_set} levels" VERBATIM)
  kv_pak_generated(${kv_level_outs})
endforeach()

# Sound effects and music, generated at build time by tools/sfxgen and
# tools/modgen under the names the game's sound and music tables use.
set(kv_sfx_names
  menuchoix menuclic balleballe ballemur balletombe bouton porte teleportstart
  teleportend perdu gagne error cling start timeup time)
set(kv_music_names musicmenu musicjeu1 musicjeu2 musicjeu3 musicjeu4)

set(kv_sfx_dir ${KV_PAK_ROOT}/data/sfx)
set(kv_sfx_outputs "")
foreach(name ${kv_sfx_names})
  list(APPEND kv_sfx_outputs ${kv_sfx_dir}/${name}.wav)
endforeach()
set(kv_music_outputs "")
foreach(name ${kv_music_names})
  list(APPEND kv_music_outputs ${kv_sfx_dir}/${name}.zik)
endforeach()

add_custom_command(OUTPUT ${kv_sfx_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kv_sfx_dir}
  COMMAND sfxgen ${kv_sfx_dir}
  DEPENDS sfxgen
  COMMENT "Generating sound effects" VERBATIM)
add_custom_command(OUTPUT ${kv_music_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kv_sfx_dir}
  COMMAND modgen ${kv_sfx_dir}
  DEPENDS modgen
  COMMENT "Generating music" VERBATIM)
kv_pak_generated(${kv_sfx_outputs} ${kv_music_outputs})

# The generated images, the theme's light file and the 3D models: drawn and
# modelled at build time by tools/artgen and tools/modelgen, straight into
# the data.pak staging tree.

set(KV_ART_IMAGES
  data/gfx/theme1/theme.ini
  data/gfx/theme1/plateau_bord.png
  data/gfx/theme1/mur_cote.png
  data/gfx/theme1/porte_cote.png
  data/gfx/theme1/mur_dessus.png
  data/gfx/theme1/porte_dessus.png
  data/gfx/theme1/solpierre.png
  data/gfx/theme1/balle_depart.png
  data/gfx/theme1/balle_arrivee1.png
  data/gfx/theme1/balle_arrivee2.png
  data/gfx/theme1/balle_arrivee3.png
  data/gfx/theme1/balle_arrivee4.png
  data/gfx/theme1/balle_arrivee5.png
  data/gfx/theme1/balle_arrivee6.png
  data/gfx/theme1/bouton_off.png
  data/gfx/theme1/bouton_on.png
  data/gfx/theme1/teleporteur_depart.png
  data/gfx/theme1/teleporteur_arrivee.png
  data/gfx/theme1/pente.png
  data/gfx/theme1/objet_bosse.png
  data/gfx/theme1/objet_creux.png
  data/gfx/theme1/solsbouepierre.png
  data/gfx/theme1/solsglacepierre.png
  data/gfx/theme2/theme.ini
  data/gfx/theme2/plateau_bord.png
  data/gfx/theme2/mur_cote.png
  data/gfx/theme2/porte_cote.png
  data/gfx/theme2/mur_dessus.png
  data/gfx/theme2/porte_dessus.png
  data/gfx/theme2/solpierre.png
  data/gfx/theme2/balle_depart.png
  data/gfx/theme2/balle_arrivee1.png
  data/gfx/theme2/balle_arrivee2.png
  data/gfx/theme2/balle_arrivee3.png
  data/gfx/theme2/balle_arrivee4.png
  data/gfx/theme2/balle_arrivee5.png
  data/gfx/theme2/balle_arrivee6.png
  data/gfx/theme2/bouton_off.png
  data/gfx/theme2/bouton_on.png
  data/gfx/theme2/teleporteur_depart.png
  data/gfx/theme2/teleporteur_arrivee.png
  data/gfx/theme2/pente.png
  data/gfx/theme2/objet_bosse.png
  data/gfx/theme2/objet_creux.png
  data/gfx/theme2/solsbouepierre.png
  data/gfx/theme2/solsglacepierre.png
  data/gfx/theme3/theme.ini
  data/gfx/theme3/plateau_bord.png
  data/gfx/theme3/mur_cote.png
  data/gfx/theme3/porte_cote.png
  data/gfx/theme3/mur_dessus.png
  data/gfx/theme3/porte_dessus.png
  data/gfx/theme3/solpierre.png
  data/gfx/theme3/balle_depart.png
  data/gfx/theme3/balle_arrivee1.png
  data/gfx/theme3/balle_arrivee2.png
  data/gfx/theme3/balle_arrivee3.png
  data/gfx/theme3/balle_arrivee4.png
  data/gfx/theme3/balle_arrivee5.png
  data/gfx/theme3/balle_arrivee6.png
  data/gfx/theme3/bouton_off.png
  data/gfx/theme3/bouton_on.png
  data/gfx/theme3/teleporteur_depart.png
  data/gfx/theme3/teleporteur_arrivee.png
  data/gfx/theme3/pente.png
  data/gfx/theme3/objet_bosse.png
  data/gfx/theme3/objet_creux.png
  data/gfx/theme3/solsbouepierre.png
  data/gfx/theme3/solsglacepierre.png
  data/gfx/billes/bille1.png
  data/gfx/billes/bille2.png
  data/gfx/billes/bille3.png
  data/gfx/billes/bille4.png
  data/gfx/billes/bille5.png
  data/gfx/billes/bille6.png
  data/gfx/billes/bonus.png
  data/gfx/billes/shadow.png
  data/gfx/billes/shadowbonus.png
  data/gfx/2d/kravelon.png
  data/gfx/2d/fondmenu.png
  data/gfx/2d/selection.png
  data/gfx/2d/pointeur.png)

set(KV_ART_MODELS
  data/gfx/objets3d/creux.3d
  data/gfx/objets3d/bosse.3d
  data/gfx/objets3d/trou1.3d
  data/gfx/objets3d/trou2.3d
  data/gfx/objets3d/boule80.3d
  data/gfx/objets3d/bonus.3d
  data/gfx/objets3d/logo.3d)

list(TRANSFORM KV_ART_IMAGES PREPEND ${KV_PAK_ROOT}/ OUTPUT_VARIABLE kv_art_image_files)
list(TRANSFORM KV_ART_MODELS PREPEND ${KV_PAK_ROOT}/ OUTPUT_VARIABLE kv_art_model_files)

add_custom_command(OUTPUT ${kv_art_image_files}
  COMMAND artgen ${KV_PAK_ROOT}
  DEPENDS artgen
  COMMENT "Drawing the game's images" VERBATIM)
add_custom_command(OUTPUT ${kv_art_model_files}
  COMMAND modelgen ${KV_PAK_ROOT}
  DEPENDS modelgen
  COMMENT "Building the game's 3D models" VERBATIM)
kv_pak_generated(${kv_art_image_files} ${kv_art_model_files})

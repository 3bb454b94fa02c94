# Texts, credits, font settings and the TrueType fonts they name.
kv_pak_file(data/font.ini ${CMAKE_SOURCE_DIR}/data/font.ini)
foreach(lang en fr)
  kv_pak_text(data/text_${lang}.txt ${CMAKE_SOURCE_DIR}/data/text_${lang}.txt)
  kv_pak_text(data/credit_${lang}.txt ${CMAKE_SOURCE_DIR}/data/credit_${lang}.txt)
endforeach()

# From Debian's fonts-dejavu-core (tools/install_deps.sh installs it).
set(KV_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans DejaVuSans-Bold DejaVuSansMono-Bold)
  kv_pak_file(data/fonts/${font}.ttf ${KV_DEJAVU_DIR}/${font}.ttf)
endforeach()

# The program's icon has one source, resources/icone.svg. Every PNG of it is
# rendered at build time: the hicolor theme's sizes, installed, and the
# 32 px one that the windows carry.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(MIVOR_ICONE_SVG ${CMAKE_CURRENT_SOURCE_DIR}/resources/icone.svg)
set(MIVOR_ICONES_DIR ${CMAKE_CURRENT_BINARY_DIR}/icones)
set(MIVOR_ICONES_PNG "")
foreach(taille 16 24 32 48 64 128 256)
  set(png ${MIVOR_ICONES_DIR}/${taille}x${taille}/apps/${MIVOR_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MIVOR_ICONES_DIR}/${taille}x${taille}/apps
    COMMAND ${RSVG_CONVERT} --width ${taille} --height ${taille} --output ${png} ${MIVOR_ICONE_SVG}
    DEPENDS ${MIVOR_ICONE_SVG}
    VERBATIM)
  list(APPEND MIVOR_ICONES_PNG ${png})
endforeach()
add_custom_target(icones ALL DEPENDS ${MIVOR_ICONES_PNG})

set(MIVOR_ICONE_FENETRE ${MIVOR_ICONES_DIR}/32x32/apps/${MIVOR_ID}.png)
set_source_files_properties(${MIVOR_ICONE_FENETRE} PROPERTIES QT_RESOURCE_ALIAS icone.png)

install(DIRECTORY ${MIVOR_ICONES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${MIVOR_ICONE_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MIVOR_ID}.svg)

# The program file's icon and version, as Explorer and the Start menu show
# them. The icon is made of the PNGs rendered from resources/icone.svg.
find_program(ICOTOOL icotool REQUIRED)

set(MIVOR_ICO ${CMAKE_CURRENT_BINARY_DIR}/mivor.ico)
add_custom_command(
  OUTPUT ${MIVOR_ICO}
  COMMAND ${ICOTOOL} --create --output=${MIVOR_ICO} ${MIVOR_ICONES_PNG}
  DEPENDS ${MIVOR_ICONES_PNG}
  VERBATIM)

configure_file(${CMAKE_CURRENT_LIST_DIR}/mivor.rc.in ${CMAKE_CURRENT_BINARY_DIR}/mivor.rc @ONLY)
target_sources(mivor PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/mivor.rc ${MIVOR_ICO})
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/mivor.rc PROPERTIES OBJECT_DEPENDS ${MIVOR_ICO})
set_target_properties(mivor PROPERTIES WIN32_EXECUTABLE ON)

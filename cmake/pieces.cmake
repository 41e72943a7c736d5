# The program's rooms: one static library per folder, linked only to rooms
# declared before it, so the order of declaration is the layering. The links
# are the one list of allowed arrows: mivor_verifier_pieces() refuses, at
# configure time, a link to a room declared later and a file that includes a
# header of a room its library does not reach; the test test_pieces_arbre
# reads the files again, as they are when it runs.

include(${CMAKE_CURRENT_LIST_DIR}/inclusions_pieces.cmake)

# mivor_piece(<target> <folder> [PUBLIC <rooms and libraries>...] [PRIVATE ...]
#             [SAUF <file names>...])
# PUBLIC for what the room's headers include, PRIVATE for what only its
# sources do; SAUF leaves files out of the build. A file named *_unix.cpp or
# *_win32.cpp is one platform's side. Every file of the folder is checked,
# those left out here included.
function(mivor_piece cible dossier)
  cmake_parse_arguments(PARSE_ARGV 2 piece "" "" "PUBLIC;PRIVATE;SAUF")
  file(GLOB fichiers CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${dossier}/*.cpp ${PROJECT_SOURCE_DIR}/${dossier}/*.h)
  set(sources ${fichiers})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_unix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  foreach(nom IN LISTS piece_SAUF)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${dossier}/${nom})
  endforeach()
  add_library(${cible} STATIC ${sources})
  target_include_directories(${cible} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${cible} PUBLIC ${piece_PUBLIC} PRIVATE ${piece_PRIVATE})
  mivor_inscrire_piece(${cible} ${dossier} ${fichiers})
endfunction()

# mivor_inscrire_piece(<target> <folder> <files>...): a target made some
# other way (the program, the wiring), whose files the check reads. The
# folder's headers belong to the first target named with it.
function(mivor_inscrire_piece cible dossier)
  set_property(GLOBAL APPEND PROPERTY MIVOR_PIECES ${cible})
  set_property(GLOBAL PROPERTY MIVOR_DOSSIER_${cible} ${dossier})
  set(fichiers "")
  foreach(fichier IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH fichier BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/${dossier})
    list(APPEND fichiers ${fichier})
  endforeach()
  set_property(GLOBAL PROPERTY MIVOR_FICHIERS_${cible} ${fichiers})
endfunction()

# The rooms among a target's links. A static library's private link shows
# in its interface as $<LINK_ONLY:x>, for the link line only: not a room.
function(_mivor_liens_pieces cible propriete sortie)
  get_property(pieces GLOBAL PROPERTY MIVOR_PIECES)
  get_target_property(liens ${cible} ${propriete})
  set(trouves "")
  foreach(lien IN LISTS liens)
    if(lien IN_LIST pieces)
      list(APPEND trouves ${lien})
    endif()
  endforeach()
  set(${sortie} ${trouves} PARENT_SCOPE)
endfunction()

# The rooms a room reaches: through every link for its sources, through its
# public links only for its headers, and through public links beyond.
function(_mivor_atteintes cible propriete sortie)
  get_property(pieces GLOBAL PROPERTY MIVOR_PIECES)
  _mivor_liens_pieces(${cible} ${propriete} a_voir)
  set(atteintes "")
  while(a_voir)
    list(POP_FRONT a_voir courante)
    if(NOT courante IN_LIST atteintes)
      list(APPEND atteintes ${courante})
      get_target_property(liens ${courante} INTERFACE_LINK_LIBRARIES)
      foreach(lien IN LISTS liens)
        if(lien IN_LIST pieces)
          list(APPEND a_voir ${lien})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${sortie} ${atteintes} PARENT_SCOPE)
endfunction()

function(mivor_verifier_pieces)
  get_property(pieces GLOBAL PROPERTY MIVOR_PIECES)
  set(fautes "")
  set(donnees "set(MIVOR_RACINE \"${PROJECT_SOURCE_DIR}\")\nset(MIVOR_PIECES \"${pieces}\")\n")
  foreach(cible IN LISTS pieces)
    list(FIND pieces ${cible} rang)
    _mivor_liens_pieces(${cible} LINK_LIBRARIES liens)
    foreach(lien IN LISTS liens)
      list(FIND pieces ${lien} rang_lien)
      if(rang_lien GREATER_EQUAL rang)
        string(APPEND fautes "\n  ${cible} links ${lien}, a room declared after it")
      endif()
    endforeach()
    get_property(dossier GLOBAL PROPERTY MIVOR_DOSSIER_${cible})
    get_property(fichiers GLOBAL PROPERTY MIVOR_FICHIERS_${cible})
    _mivor_atteintes(${cible} LINK_LIBRARIES pour_sources)
    _mivor_atteintes(${cible} INTERFACE_LINK_LIBRARIES pour_entetes)
    string(APPEND donnees
      "set(MIVOR_DOSSIER_${cible} \"${dossier}\")\n"
      "set(MIVOR_FICHIERS_${cible} \"${fichiers}\")\n"
      "set(MIVOR_SOURCES_${cible} \"${pour_sources}\")\n"
      "set(MIVOR_ENTETES_${cible} \"${pour_entetes}\")\n")
  endforeach()
  if(fautes)
    message(FATAL_ERROR "Links between rooms against their order (see docs/architecture.md):${fautes}")
  endif()
  set(fichier_donnees ${PROJECT_BINARY_DIR}/pieces.cmake)
  file(WRITE ${fichier_donnees} "${donnees}")
  mivor_controler_inclusions(${fichier_donnees} fautes)
  if(fautes)
    message(FATAL_ERROR "Includes across rooms that the links do not allow "
      "(see docs/architecture.md):${fautes}")
  endif()
  if(BUILD_TESTING)
    add_test(NAME test_pieces_arbre
      COMMAND ${CMAKE_COMMAND} -DMIVOR_DONNEES_PIECES=${fichier_donnees}
              -P ${PROJECT_SOURCE_DIR}/cmake/inclusions_pieces.cmake)
  endif()
endfunction()

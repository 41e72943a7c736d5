# Fills the @VARIABLES@ of a page once it is translated, so that the
# translations hold no installation path:
# cmake -DENTREE=… -DSORTIE=… -DMIVOR_GUIDE=… -DMIVOR_IMAGES=… -P remplir.cmake
configure_file(${ENTREE} ${SORTIE} @ONLY)

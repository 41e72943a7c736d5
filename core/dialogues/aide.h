#pragma once

#include <QString>

// Opens the embedded help document in the system's PDF viewer and returns at
// once, the viewer running on its own; tells the user, as soon as it is
// known, when no viewer can open it. The program goes on in every case.
void OuvrirAide();

// True while what OuvrirAide started (the desktop's query, the launcher) has
// not ended: until then a failure may still be told.
bool AideEnCours();

// The messages shown when the help cannot be opened.
inline const QString AideSansLecteur = QStringLiteral("Aucun lecteur PDF n'est installé pour afficher l'aide.");
inline const QString AideSansCopie = QStringLiteral("Le guide n'a pas pu être copié : l'aide est indisponible.");

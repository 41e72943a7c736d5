#pragma once

// Opens the embedded help document in the system's PDF viewer and returns at
// once; tells the user when no viewer can open it.
void OuvrirAide();

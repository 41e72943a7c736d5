#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QStringList>

// A copy of this test program in dossier, which any account may enter and
// run whatever the build folder's rights; empty when it could not be made.
QString CopiePourTous(const QTemporaryDir &dossier);

// Runs this test program again as the account nobody (setpriv), on Qt Test's
// command line arguments ("fonction:ligne"), from a copy any account may
// run: what root may do whatever a file's mode says is tested as a user
// that may not. Its exit code, or -1 when it could not start or did not
// finish; what it printed goes in sortie.
int RelancerSansDroits(const QStringList &arguments, QString &sortie);

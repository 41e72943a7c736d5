#pragma once

#include <QString>
#include <QStringList>

// Runs this test program again as the account nobody (setpriv), on Qt Test's
// command line arguments ("fonction:ligne"), from a copy any account may
// run: what root may do whatever a file's mode says is tested as a user
// that may not. Its exit code, or -1 when it could not start or did not
// finish; what it printed goes in sortie.
int RelancerSansDroits(const QStringList &arguments, QString &sortie);

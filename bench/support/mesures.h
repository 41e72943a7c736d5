#pragma once

#include <QtGlobal>
#include <vector>

// Resident memory of this process, current and peak, in bytes.
qint64 MemoireResidente();
qint64 MemoireResidenteMax();

// CPU time this process has used, in ns.
qint64 TempsProcesseur();

double Mediane(std::vector<double> valeurs);
// The p-th percentile (0..100), nearest rank.
double Centile(std::vector<double> valeurs, double p);
double EcartType(const std::vector<double> &valeurs);

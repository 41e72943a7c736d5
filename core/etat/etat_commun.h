#pragma once

// Room core/etat: the shared state, and nothing of Mivor's beneath it.

#include <QString>
#include <array>
#include <cstdint>

// The one record every window reads and writes. Fields keep their declared
// order; window-specific ones carry the suffix Acq or Cna.
struct EtatCommunType {
    bool Arret = false;
    QString LibelleBaseCna;
    QString UniteBaseCna;
    double PasGraduation = 0;
    QString LibelleBitsAcq;
    QString LibelleBitsCna;
    QString UniteBaseAcq;
    QString SuffixeGraduationAcq;
    double Graduation = 0;
    double GraduationSortie = 0;
    double DernierX = 0;
    double DernierY = 0;
    bool TraceAutorise = false;
    bool TraceEnCours = false;
    bool PremierPointPose = false;
    int DecompteCna = 0;
    int DiviseurCna = 0;
    QString LibelleBaseAcq;
    int IndexSortie = 0;
    double PositionX = 0;
    QString Reponse;
    QString NomPort;
    int NumeroPort = 0;
    int ValeurSortie = 0;
    QString ParametresPort;
    double RepetitionsRestantes = 0;
    double RepetitionsCna = 0;
    int ValeurEntree = 0;
    float TensionSortie = 0;
    int NbBitsCna = 0;
    int NbBitsAcq = 0;
    int MasqueCna = 0;
    int MasqueAcq = 0;
    int DecompteAcq = 0;
    std::array<std::int16_t, 10001> Echantillons{};
};

extern EtatCommunType EtatCommun;

#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

// What a drawing surface has drawn since it was last cleared, kept as
// operations in the surface's pixels (the rounding its retained image uses),
// so that the same picture can be drawn again at any resolution.
//
// The record never grows without bound: each time it reaches a fixed number
// of operations, they are flattened into one picture fine enough for paper,
// under which the operations that follow are kept.
class EnregistrementDessin {
public:
    // Operations kept before they are flattened.
    static constexpr int MaximumOperations = 16384;
    // Pixels of the flattened picture per surface pixel: over 300 per inch on
    // a page where the window spans the width of the paper.
    static constexpr int FinesseAplati = 4;

    // The size of the surface, in its pixels.
    void DefinirTaille(const QSize &taille) { m_taille = taille; }

    void Vider();
    // largeur: 0 for a hairline, drawn as Rejouer says; otherwise a stroke
    // that many surface pixels wide at any resolution.
    void AjouterLigne(const QPoint &debut, const QPoint &fin, QRgb couleur, int largeur = 0);
    void AjouterPoint(const QPoint &pixel, QRgb couleur);
    // Text whose base line starts at origine.
    void AjouterTexte(const QPoint &origine, const QString &texte, const QFont &police, QRgb couleur);

    // Draws the record on a painter whose units are the surface's pixels.
    // epaisseurTrait is the width of lines in those units; 0 draws them one
    // device pixel wide. Only what may touch zone is drawn. Texts take their
    // font's size times echellePolices.
    void Rejouer(QPainter &peintre, const QRect &zone, double epaisseurTrait, double echellePolices = 1.0) const;

    int NombreOperations() const { return static_cast<int>(m_operations.size()); }
    bool ContientAplati() const { return !m_aplati.isNull(); }
    // Memory held by the record, in bytes.
    qint64 Octets() const;

private:
    enum class Genre : quint8 { Ligne, Point, Texte };
    struct Operation {
        Genre genre;
        QRgb couleur;
        QPoint debut;
        QPoint fin;
        int texte;
        int largeur;
    };
    struct Texte {
        QString texte;
        QFont police;
    };

    void Ajouter(const Operation &operation);
    void Aplatir();
    void Dessiner(QPainter &peintre, const Operation &operation, double epaisseurTrait,
                  double echellePolices = 1.0) const;

    QSize m_taille;
    std::vector<Operation> m_operations;
    std::vector<Texte> m_textes;
    QImage m_aplati;
};

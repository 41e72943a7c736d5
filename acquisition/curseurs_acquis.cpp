// Cursors A and B on a finished record of the acquisition window, and the
// readout of what they point at.
#include "acquisition/fenetre_acquis.h"

#include "acquisition/geometrie_acquis.h"
#include "core/dialogues/twips.h"
#include "core/graphe/surface_graphe.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Apart from the red curve, the black axes and the green full-scale line,
// and named on the graph so that colour is not the only cue.
const QColor CouleurA{0, 0, 255};
const QColor CouleurB{255, 0, 255};
// Half the side of the square around the sample; the line stops short of it
// so that the point stays visible.
constexpr double DemiMarqueur = 3;
// Where a click reads as one on the graph: below the strip of buttons,
// down to the labels of the time axis.
constexpr double BasGraphe = 405;

} // namespace

void FenetreAcquis::CreerLecture()
{
    // Under the time axis and its labels, where the eye goes from the curve;
    // a child of the graph, so that the page and every picture of the graph
    // hold it while it is shown.
    LectureCurseur = new QPlainTextEdit(ImageGraphe);
    LectureCurseur->setObjectName(QStringLiteral("LectureCurseur"));
    LectureCurseur->setGeometry(RectTwips(240, 5910, 9135, 540));
    LectureCurseur->setReadOnly(true);
    // Read with the keyboard's caret, and left with Tab like any control.
    LectureCurseur->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LectureCurseur->setTabChangesFocus(true);
    LectureCurseur->setLineWrapMode(QPlainTextEdit::NoWrap);
    LectureCurseur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LectureCurseur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LectureCurseur->document()->setDocumentMargin(1);
    LectureCurseur->hide();

    ImageGraphe->setFocusPolicy(Qt::StrongFocus);
    ImageGraphe->installEventFilter(this);
    // After the buttons, so that the window still opens on "Mesure".
    setTabOrder(BoutonImprimer, ImageGraphe);
    setTabOrder(ImageGraphe, LectureCurseur);
    connect(ImageGraphe, &SurfaceGraphe::SourisEnfoncee, this, &FenetreAcquis::ImageGraphe_MouseDown);
}

bool FenetreAcquis::MesureFinie() const
{
    return !Timer->isActive() && !m_mesures.EstVide();
}

void FenetreAcquis::ImageGraphe_MouseDown(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, double x,
                                          double y)
{
    if (!MesureFinie() || y < HautGraphe || y > BasGraphe)
        return;
    const auto n = EchantillonLePlusProche(x, PremierX, static_cast<int>(m_mesures.Echantillons().size()));
    if ((touches & Qt::ShiftModifier) || (boutons & Qt::RightButton))
        m_curseurs.b = n;
    else
        m_curseurs.a = n;
    AfficherCurseurs();
}

bool FenetreAcquis::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == ImageGraphe && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        return TraiterTouche(touche->key(), touche->modifiers());
    }
    return QDialog::eventFilter(objet, evenement);
}

bool FenetreAcquis::TraiterTouche(int touche, Qt::KeyboardModifiers touches)
{
    if (touche == Qt::Key_Escape) {
        m_curseurs = {};
        AfficherCurseurs();
        return true;
    }
    if (touche != Qt::Key_Left && touche != Qt::Key_Right)
        return false;
    if (!MesureFinie())
        return true;
    std::optional<int> &curseur = (touches & Qt::ShiftModifier) ? m_curseurs.b : m_curseurs.a;
    curseur = CurseurDeplace(curseur, touche == Qt::Key_Right ? 1 : -1,
                             static_cast<int>(m_mesures.Echantillons().size()));
    AfficherCurseurs();
    return true;
}

void FenetreAcquis::AfficherCurseurs()
{
    ImageGraphe->EffacerSurimpression();
    if (m_curseurs.a)
        DessinerCurseur(*m_curseurs.a, CouleurA, QStringLiteral("A"));
    if (m_curseurs.b)
        DessinerCurseur(*m_curseurs.b, CouleurB, QStringLiteral("B"));
    const QString texte = TexteLectureCurseurs(m_mesures, m_curseurs);
    LectureCurseur->setPlainText(texte);
    LectureCurseur->setVisible(!texte.isEmpty());
}

void FenetreAcquis::DessinerCurseur(int n, const QColor &couleur, const QString &nom)
{
    const double x = PremierX + n;
    const double y = AxeTemps - m_mesures.Echantillons()[static_cast<std::size_t>(n)].valeur;
    const double haut = y - DemiMarqueur;
    const double bas = y + DemiMarqueur;
    if (haut - 1 > HautGraphe)
        ImageGraphe->LigneSurimpression(x, HautGraphe, x, haut - 1, couleur);
    if (bas + 1 < AxeTemps)
        ImageGraphe->LigneSurimpression(x, bas + 1, x, AxeTemps, couleur);
    ImageGraphe->LigneSurimpression(x - DemiMarqueur, haut, x + DemiMarqueur, haut, couleur);
    ImageGraphe->LigneSurimpression(x + DemiMarqueur, haut, x + DemiMarqueur, bas, couleur);
    ImageGraphe->LigneSurimpression(x + DemiMarqueur, bas, x - DemiMarqueur, bas, couleur);
    ImageGraphe->LigneSurimpression(x - DemiMarqueur, bas, x - DemiMarqueur, haut, couleur);
    ImageGraphe->EcrireSurimpression(x + 2, HautGraphe, nom, couleur);
}

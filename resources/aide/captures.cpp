#include "captures.h"

#include "figures.h"

#include "acquisition/fenetre_acquis.h"
#include "core/dialogues/fenetre_msg.h"
#include "core/etat/etat_commun.h"
#include "core/graphe/surface_graphe.h"
#include "core/mesure/conversions.h"
#include "core/mesure/nombres.h"
#include "generator/fenetre_cna.h"
#include "main_window/fenetre_menu.h"
#include "programmer/fenetre_programmation.h"
#include "sampling/fenetre_echantillonnage.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int Bordure = 3;
constexpr int HauteurTitre = 24;

// The grab framed by a plain title bar, so that it reads as a window.
QImage AvecCadre(QWidget &fenetre)
{
    fenetre.show();
    QCoreApplication::processEvents();
    const QPixmap vue = fenetre.grab();
    const qreal ratio = vue.devicePixelRatio();
    const QSizeF taille = QSizeF(vue.size()) / ratio;
    const QSizeF totale(taille.width() + 2 * Bordure, taille.height() + HauteurTitre + 2 * Bordure);

    QImage image((totale * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(128, 128, 128));
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degrade(0, 0, totale.width(), 0);
    degrade.setColorAt(0, QColor(0, 0, 128));
    degrade.setColorAt(1, QColor(16, 132, 208));
    const QRectF barre(Bordure, Bordure, taille.width(), HauteurTitre);
    peintre.fillRect(barre, degrade);
    peintre.drawPixmap(QPointF(barre.left() + 4, barre.top() + 4), fenetre.windowIcon().pixmap(16, 16));
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(12);
    police.setBold(true);
    peintre.setFont(police);
    peintre.setPen(Qt::white);
    peintre.drawText(barre.adjusted(26, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, fenetre.windowTitle());
    peintre.drawPixmap(QPointF(Bordure, Bordure + HauteurTitre), vue);
    peintre.end();
    fenetre.hide();
    return image;
}

QPushButton *Bouton(QWidget &fenetre, const QString &texte)
{
    for (QPushButton *bouton : fenetre.findChildren<QPushButton *>())
        if (bouton->text() == texte)
            return bouton;
    return nullptr;
}

// Menu items are found by their caption, so that the guide follows whatever
// the window offers.
bool Choisir(QWidget &fenetre, const QString &texte)
{
    for (QAction *action : fenetre.findChildren<QAction *>()) {
        if (action->text() == texte) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void PreparerEtat()
{
    EtatCommun.NumeroPort = 1;
    EtatCommun.NomPort = QStringLiteral("Com1");
    EtatCommun.ParametresPort = QStringLiteral("9600,N,8,1");
}

// Two periods of a sine over the 500 points of a run: the reading follows the
// position of the next point, so the curve does not depend on timer speed.
int LectureSimulee()
{
    const double avancement = (EtatCommun.PositionX - 51) / 500.0;
    return qBound(0, qRound(128 + 110 * std::sin(2 * M_PI * 2 * avancement)), 255);
}

void Mesurer(FenetreAcquis &fenetre)
{
    QPushButton *mesure = Bouton(fenetre, QStringLiteral("Mesure"));
    if (!mesure || !mesure->isEnabled())
        return;
    QEventLoop boucle;
    QTimer source;
    QObject::connect(&source, &QTimer::timeout, &boucle, [&] {
        EtatCommun.ValeurEntree = LectureSimulee();
        if (mesure->isEnabled())
            boucle.quit();
    });
    EtatCommun.PositionX = 51;
    EtatCommun.ValeurEntree = LectureSimulee();
    mesure->click();
    source.setTimerType(Qt::PreciseTimer);
    source.start(1);
    QTimer::singleShot(4000, &boucle, &QEventLoop::quit);
    boucle.exec();
}

QImage CaptureAcquisitionEn(const QString &resolution)
{
    PreparerEtat();
    // Hidden while it records, so that painting does not slow the run down.
    FenetreAcquis &fenetre = Acquis();
    Choisir(fenetre, resolution);
    Mesurer(fenetre);
    return AvecCadre(fenetre);
}

SurfaceGraphe *Graphe(QWidget &fenetre)
{
    return fenetre.findChild<SurfaceGraphe *>();
}

} // namespace

QImage CaptureFenetrePrincipale()
{
    PreparerEtat();
    FenetreMenu &fenetre = Menu();
    EtatCommun.ValeurSortie = 127;
    fenetre.Conversion();
    EtatCommun.ValeurEntree = 100;
    fenetre.TextDecimAn->setText(TexteNombre(EtatCommun.ValeurEntree));
    fenetre.TextTensionAn->setText(TexteNombre(TensionDeValeurEntree(EtatCommun.ValeurEntree)));
    fenetre.ConversionBinaireAN();
    return AvecCadre(fenetre);
}

QImage CaptureMessagePort()
{
    PreparerEtat();
    Msg().setWindowTitle(QStringLiteral("Message d'erreur"));
    Msg().DefinirTexte(QStringLiteral("Com3  n'existe pas sur cet ordinateur."));
    const QImage image = AvecCadre(Msg());
    DechargerMsg();
    return image;
}

// As a teacher sees it once the board is written: an Uno on its USB port.
QImage CaptureProgrammation()
{
    PreparerEtat();
    FenetreProgrammation fenetre;
    fenetre.Port->clear();
    fenetre.Port->addItem(QStringLiteral("Com1 — /dev/ttyACM0"));
    fenetre.Progression->setRange(0, 6);
    fenetre.Progression->setValue(6);
    fenetre.Etat->setText(QStringLiteral("Micrologiciel écrit et vérifié : la carte est prête."));
    return AvecCadre(fenetre);
}

QImage CaptureAcquisition()
{
    return CaptureAcquisitionEn(QStringLiteral("8 bits"));
}

QImage CaptureAcquisitionTroisBits()
{
    return CaptureAcquisitionEn(QStringLiteral("3 bits"));
}

// The 3-bit sine with A on the plateau 64 and B on the plateau 192, four
// steps above, half a period later.
QImage CaptureCurseursTroisBits()
{
    PreparerEtat();
    FenetreAcquis &fenetre = Acquis();
    Choisir(fenetre, QStringLiteral("3 bits"));
    Mesurer(fenetre);
    if (SurfaceGraphe *graphe = Graphe(fenetre)) {
        emit graphe->SourisEnfoncee(Qt::LeftButton, Qt::NoModifier, 195, 300);
        emit graphe->SourisEnfoncee(Qt::LeftButton, Qt::ShiftModifier, 333, 300);
    }
    return AvecCadre(fenetre);
}

QImage CaptureGenerateur()
{
    PreparerEtat();
    DechargerCna();
    return AvecCadre(Cna());
}

QImage CaptureSignaux()
{
    PreparerEtat();
    FenetreCna &fenetre = Cna();
    fenetre.show();
    const QStringList signaux = {QStringLiteral("Sinus"), QStringLiteral("Carré"), QStringLiteral("Triangle"),
                                 QStringLiteral("Rampe"), QStringLiteral("Echelon"), QStringLiteral("Impulsion")};
    constexpr int Colonnes = 3;
    constexpr int Largeur = 210;
    constexpr int HauteurVignette = 150;
    constexpr int HauteurLegende = 20;
    const qreal ratio = fenetre.devicePixelRatioF();
    QImage planche(QSize(Colonnes * Largeur, 2 * (HauteurVignette + HauteurLegende)) * ratio, QImage::Format_RGB32);
    planche.setDevicePixelRatio(ratio);
    planche.fill(Qt::white);
    QPainter peintre(&planche);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(13);
    police.setBold(true);
    peintre.setFont(police);
    SurfaceGraphe *graphe = Graphe(fenetre);
    for (int i = 0; i < signaux.size(); ++i) {
        const QRectF cellule(i % Colonnes * Largeur, i / Colonnes * (HauteurVignette + HauteurLegende),
                           Largeur, HauteurVignette + HauteurLegende);
        peintre.drawText(QRectF(cellule.left(), cellule.top(), Largeur, HauteurLegende), Qt::AlignCenter,
                         QStringLiteral("« %1 »").arg(signaux[i]));
        if (!graphe || !Choisir(fenetre, signaux[i]))
            continue;
        const QPixmap vue = graphe->grab();
        const QRectF cible(cellule.left() + 4, cellule.top() + HauteurLegende, Largeur - 8, HauteurVignette - 6);
        const QSizeF taille = QSizeF(vue.size()) / vue.devicePixelRatio();
        const QSizeF ajustee = taille.scaled(cible.size(), Qt::KeepAspectRatio);
        peintre.drawPixmap(QRectF(cible.center() - QPointF(ajustee.width(), ajustee.height()) / 2, ajustee),
                           vue, QRectF(QPointF(0, 0), vue.size()));
    }
    peintre.end();
    fenetre.hide();
    return planche;
}

QImage CaptureTrace()
{
    PreparerEtat();
    FenetreCna &fenetre = Cna();
    fenetre.show();
    SurfaceGraphe *graphe = Graphe(fenetre);
    if (graphe && Choisir(fenetre, QStringLiteral("Tracer"))) {
        const auto y = [](double x) { return 170 - 70 * std::sin((x - 60) / 40.0) * std::exp(-(x - 60) / 260.0); };
        emit graphe->SourisEnfoncee(Qt::LeftButton, Qt::NoModifier, 60, y(60));
        for (double x = 64; x <= 280; x += 4)
            emit graphe->SourisDeplacee(Qt::LeftButton, Qt::NoModifier, x, y(x));
        emit graphe->SourisRelachee(Qt::LeftButton, Qt::NoModifier, 280, y(280));
    }
    return AvecCadre(fenetre);
}

// A 900 Hz sine read at 960 a second, as the box reads a generator's: it
// shows at 60 Hz. Each reading comes at its own time on the line.
QImage CaptureEchantillonnage()
{
    PreparerEtat();
    FenetreEchantillonnage &fenetre = Echantillonnage();
    Choisir(fenetre, QStringLiteral("256 échantillons"));
    fenetre.TextFrequenceSignal->setText(QStringLiteral("900"));
    fenetre.BoutonMesure->click();
    constexpr double LecturesParSeconde = 960, Frequence = 900;
    for (int i = 0; fenetre.MesureEnCours() && i < 1000; ++i) {
        const double t = i / LecturesParSeconde;
        const int lecture = qRound(127.5 * (1 + std::sin(2 * M_PI * Frequence * t)));
        fenetre.LectureRecue(lecture, qRound64(t * 1e9));
    }
    return AvecCadre(fenetre);
}

// The samples of the run the acquisition capture makes, laid out as a
// spreadsheet shows them once opened or pasted.
QImage FigureMesuresTableur()
{
    CaptureAcquisition();
    return DessinerMesuresTableur(Acquis().Mesures());
}

// The generator with "Signaux" open, its menu drawn below its title. Opening
// the menu redraws the table in yellow, as on screen.
QImage CaptureMenuSignaux()
{
    PreparerEtat();
    DechargerCna();
    FenetreCna &fenetre = Cna();
    fenetre.show();
    fenetre.Signaux->popup(fenetre.mapToGlobal(QPoint()));
    QCoreApplication::processEvents();
    const QPixmap menu = fenetre.Signaux->grab();
    fenetre.Signaux->hide();
    const QRect titre = fenetre.BarreMenus->actionGeometry(fenetre.Signaux->menuAction());
    QImage image = AvecCadre(fenetre);
    QPainter peintre(&image);
    peintre.drawPixmap(QPointF(Bordure + titre.left(), Bordure + HauteurTitre + titre.bottom() + 1), menu);
    peintre.end();
    return image;
}

namespace {

// What the guide's formula fills column A with: a square wave from its first
// three odd harmonics, rounded half away from zero as a spreadsheet does.
QByteArray ColonneTroisHarmoniques()
{
    QByteArray colonne;
    for (int ligne = 1; ligne <= 300; ++ligne) {
        const double x = M_PI * (ligne - 1);
        const double somme = std::sin(x / 150) + std::sin(x / 50) / 3 + std::sin(x / 30) / 5;
        colonne += QByteArray::number(std::lround(127.5 + 120 * somme)) + "\r\n";
    }
    return colonne;
}

} // namespace

// The column the guide's spreadsheet formula gives, opened in the generator
// as a user would open it.
QImage CaptureSignalOuvert()
{
    PreparerEtat();
    DechargerCna();
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("signal.csv"));
    QFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly))
        fichier.write(ColonneTroisHarmoniques());
    fichier.close();
    Cna().OuvrirFichierSignal(chemin);
    return AvecCadre(Cna());
}

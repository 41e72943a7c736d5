/*
 * Builds the status line and the title box that both graph windows share. Each gets its object
 * name, which the accessible-name tables use as a key.
 */
#include "core/controles_graphe.h"

#include "core/couleurs_systeme.h"

#include <QLineEdit>

QLineEdit *CreerLigneEtat(QWidget *parent, const QRect &zone)
{
    auto *ligne = new QLineEdit(parent);
    ligne->setObjectName(QStringLiteral("TextPort"));
    ligne->setGeometry(zone);
    ligne->setEnabled(false);
    ligne->setToolTip(QStringLiteral("Adresse actuelle du Port"));
    // Disabled only so that it cannot be edited: it keeps its colours.
    QPalette vert = ligne->palette();
    vert.setColor(QPalette::Base, VertStatut);
    // The Disabled group is set too; without it Qt would draw the disabled box in its greyed
    // colours.
    vert.setColor(QPalette::Disabled, QPalette::Base, VertStatut);
    vert.setColor(QPalette::Disabled, QPalette::Text, Noir);
    ligne->setPalette(vert);
    return ligne;
}

QLineEdit *CreerTitre(QWidget *parent, const QRect &zone)
{
    auto *titre = new QLineEdit(QStringLiteral("Titre du tracé"), parent);
    titre->setObjectName(QStringLiteral("TextTitre"));
    titre->setGeometry(zone);
    QFont gras = titre->font();
    gras.setPointSize(12);
    gras.setBold(true);
    titre->setFont(gras);
    // Starts hidden; it is shown only while a page is printed.
    titre->hide();
    return titre;
}

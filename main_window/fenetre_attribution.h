#pragma once

#include "core/ligne/choix_peripherique.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

// "Attribution des ports": which device each of Com1 to Com4 opens, chosen
// from the serial ports present or typed as a path, and saved on OK.
class FenetreAttribution : public QDialog {
    Q_OBJECT
public:
    explicit FenetreAttribution(QWidget *parent = nullptr);

    void OK_Click();
    void Annuler_Click();
    void Actualiser_Click();

    std::array<QComboBox *, 4> Peripherique{};
    std::array<QLabel *, 4> Origine{};
    QPushButton *OK = nullptr;
    QPushButton *Annuler = nullptr;
    QPushButton *Actualiser = nullptr;

private:
    // The device the row now names: a listed port's path, or the text typed.
    QString CheminSaisi(std::size_t ligne) const;
    bool Modifiee(std::size_t ligne) const;
    PeripheriqueChoisi Choix(std::size_t ligne) const;
    void MontrerOrigine(std::size_t ligne);
    // False, after telling the user which file, when it cannot be written.
    bool Enregistrer();

    QList<PortPresent> m_presents;
    std::array<QString, 4> m_choix;
    // What the program put in each row, to tell the user's edits from it.
    std::array<QString, 4> m_texteMontre;
};

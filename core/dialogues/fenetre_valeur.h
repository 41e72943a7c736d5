#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks the user for one line of text; the answer goes to Reponse, "" when
// cancelled. It only hides itself, so caption, prompt and field stay.
class FenetreValeur : public QDialog {
    Q_OBJECT
public:
    FenetreValeur();
    void Form_Load();
    void AvantDechargement() {}

    void OK_Click();
    void Annuler_Click();

    QLabel *Image1 = nullptr;
    QLabel *Texte = nullptr;
    QLineEdit *TexteValeur = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Annuler = nullptr;

protected:
    void reject() override;
};

// The window, a single instance loaded on first touch.
FenetreValeur &Valeur();
bool ValeurChargee();
void DechargerValeur();

#pragma once

#include <QDialog>

// The acquisition recorder.
class FenetreAcquis : public QDialog {
    Q_OBJECT
public:
    FenetreAcquis();
    void Form_Load();
    void AvantDechargement();
};

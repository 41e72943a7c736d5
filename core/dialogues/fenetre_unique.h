#pragma once

#include <QPointer>
#include <QWidget>

// One instance per window class, created and loaded (Form_Load) on first
// touch. Unloading forgets the instance at once, so the next touch loads a
// fresh one, and deletes the old one once the event loop is back.
template <typename Fenetre>
class FenetreUnique {
public:
    static Fenetre &Instance()
    {
        if (!s_instance) {
            s_instance = new Fenetre;
            s_instance->Form_Load();
        }
        return *s_instance;
    }

    static bool EstChargee() { return !s_instance.isNull(); }

    static void Decharger()
    {
        Fenetre *fenetre = s_instance.data();
        if (!fenetre)
            return;
        s_instance.clear();
        fenetre->AvantDechargement();
        fenetre->hide();
        fenetre->deleteLater();
    }

private:
    static inline QPointer<Fenetre> s_instance;
};

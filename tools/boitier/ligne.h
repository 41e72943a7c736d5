#pragma once

#include <QByteArray>
#include <QString>

// The box's end of the serial line: the master of a raw pseudo-terminal whose
// slave the program opens as its port.
class Ligne {
public:
    Ligne() = default;
    ~Ligne();
    Ligne(const Ligne &) = delete;
    Ligne &operator=(const Ligne &) = delete;

    // Empty on success, otherwise what went wrong.
    QString Ouvrir();
    int Maitre() const { return m_maitre; }
    QString CheminEsclave() const { return m_esclave; }

    // Whether a program holds the slave open: without one the master
    // reports a hang-up.
    bool ProgrammePresent() const;

    // Readings the program left unread when it closed the port would reach
    // whoever opens it next; a real line would have lost them.
    void ViderEntreeEsclave() const;

private:
    int m_maitre = -1;
    QString m_esclave;
};

// A symbolic link to the slave under a fixed name, removed at exit unless
// someone has repointed it meanwhile.
class Lien {
public:
    Lien() = default;
    ~Lien();
    Lien(const Lien &) = delete;
    Lien &operator=(const Lien &) = delete;

    // Replaces an existing link of that name, never another kind of file.
    // Empty on success, otherwise what went wrong.
    QString Creer(const QString &chemin, const QString &cible);

private:
    QByteArray m_chemin;
    QByteArray m_cible;
};

#pragma once

#include <QProcess>
#include <QString>

#include <sched.h>

// A slow classroom PC, as far as one program sees it: every thread of this
// process pinned to one core, as `taskset -c` pins a program, beside one busy
// loop started on the same core by taskset. Whatever stands for the box (its
// program, a line's writer) keeps to the other cores: it is hardware, not a
// share of the slow PC. Undone at destruction.
class PosteLent {
public:
    PosteLent();
    ~PosteLent();
    PosteLent(const PosteLent &) = delete;
    PosteLent &operator=(const PosteLent &) = delete;

    bool EstPret() const { return m_pret; }
    // What a row says of its conditions.
    QString Conditions() const;

private:
    cpu_set_t m_avant{};
    int m_coeur = -1;
    QProcess m_boucle;
    bool m_pret = false;
};

// Starts the process, once it is set up, on the cores no slow PC stands on.
void HorsDuPosteLent(QProcess &processus);
// The same for the calling thread.
void QuitterLePosteLent();

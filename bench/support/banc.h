#pragma once

#include <QString>
#include <functional>

// Before the QApplication: the offscreen platform unless told otherwise, and
// all four ports pointing nowhere, so that nothing reaches a real port.
void PreparerBanc();

// Points Com<numero> at the given device.
void DefinirPort(int numero, const QString &chemin);

// Runs the event loop until the condition holds or the deadline passes;
// returns the condition.
bool AttendreQue(const std::function<bool()> &condition, int delaiMs);

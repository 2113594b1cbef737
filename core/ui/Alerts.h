#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The launchers every screen uses to speak to the operator. Each call makes
// a fresh dialog, shows it modally (through ModalDialogs, so tests can answer
// it) and releases it. The caller sounds the beep before a notice; the
// dialogs make no sound.

// One-line notice (tipo 0 and 2+) or question (tipo 1); true only when a
// question was confirmed with ENTER or "ENTER - OK".
bool MostraAlerta(const QString& texto, int tipo);

// Two lines and, when `detalhes` is given (even empty), the list of detail
// lines under them (the list form is meant for kinds 0 and 1).
bool MostraAlerta2(const QString& linha1, const QString& linha2, const std::optional<QStringList>& detalhes, int tipo);

// The timed notice of the payment screens: counts `milissegundos` down on its
// OK button and closes by itself; 0 or less waits for a key.
void MostraAlertaTEF(const QString& texto, int tipo, int milissegundos);

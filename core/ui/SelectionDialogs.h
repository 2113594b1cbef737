#pragma once
#include "core/ui/GanchosDasTelasComuns.h"

#include <QDate>
#include <QString>

#include <functional>

// The launchers of the small pickers. Each creates its picker, shows it
// modally (through ModalDialogs) and releases it.

// A date from today on, with `rodape` saying what it is for; the typed date
// when it is valid, otherwise today. A cancelled picker gives 01/01/1800.
QDate SelecionaData(const QString& rodape, const QDate& inicial);

struct TSelecaoPeriodo {
    bool definido = false;
    QDate inicial;
    QDate final;
};
// A period; the dates are set only when `definido`.
void SelecionarPeriodo(TSelecaoPeriodo& periodo);

// The production printer picker (its screen belongs to the printing
// subsystem, which installs it): true when a printer row is current.
bool SelecionaImpressora();
// The product line picker (products subsystem): the chosen line or "".
void BuscarLinha(QString& linha);

// The name of the user with the code `codigo` in `usuarios`, or "" when
// there is none (or the code is not a number).
void NomeUsuario(const QString& codigo, QString& nome);

/*
 * Each launcher fills a dialog that lives on the stack, runs it through ModalDialogs::exec along
 * with the texts shown, and takes any answer from the form's own field rather than from what exec
 * returns.
 */
#include "core/ui/Alerts.h"

#include "core/ui/ModalDialogs.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "core/ui/ualertatef.h"

#include <QLabel>
#include <QPlainTextEdit>

bool MostraAlerta(const QString& texto, int tipo)
{
    Tfrmalerta form(ModalDialogs::mainWindow());
    form.alerta1->setText(texto);
    form.tipo = tipo;
    ModalDialogs::exec(form, {form.alerta1->text(), form.alerta2->text()});
    return form.escolha == 1;
}

bool MostraAlerta2(const QString& linha1, const QString& linha2, const std::optional<QStringList>& detalhes, int tipo)
{
    // Absent details choose the plain two-line form; an empty list still opens the one with the
    // details box.
    if (!detalhes) {
        Tfrmalerta form(ModalDialogs::mainWindow());
        form.alerta1->setText(linha1);
        form.alerta2->setText(linha2);
        form.tipo = tipo;
        ModalDialogs::exec(form, {linha1, linha2});
        return form.escolha == 1;
    }
    Tfrmalerta2 form(ModalDialogs::mainWindow());
    form.alerta1->setText(linha1);
    form.alerta2->setText(linha2);
    form.obs->setPlainText(detalhes->join(QLatin1Char('\n')));
    form.tipo = tipo;
    ModalDialogs::exec(form, QStringList{linha1, linha2} + *detalhes);
    return form.confirmar;
}

void MostraAlertaTEF(const QString& texto, int tipo, int milissegundos)
{
    Tfrmalertatef form(ModalDialogs::mainWindow());
    form.setTexto(texto);
    form.tipo = tipo;
    // Must be set before exec, which returns only when the notice is over.
    form.fTempoEspera = milissegundos;
    ModalDialogs::exec(form, {texto});
}

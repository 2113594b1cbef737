/*
 * Runs the cash screens as modal forms over the main window and returns their outcome, where a
 * caller needs one, as a plain flag.
 */
#include "cash/ui/InstalarCaixa.h"

#include "cash/ui/ucontagem.h"
#include "cash/ui/udespesa.h"
#include "cash/ui/uresumocaixa.h"
#include "cash/ui/uturno.h"
#include "core/ui/ModalDialogs.h"
#include "pos/uprinc.h"

void ServicosCaixa::ShowShiftSummary()
{
    bool encerrado = false;
    {
        // The inner block destroys the form before the closing steps begin, hence the copied flag.
        Tfrmturno form(ModalDialogs::mainWindow());
        ModalDialogs::exec(form, {form.windowTitle()});
        encerrado = form.turno_encerrado;
    }
    if (encerrado)
        EncerrarProgramaPelaJanela();
}

void ServicosCaixa::ShowCashCount()
{
    Tfrmcontagem form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

bool ServicosCaixa::ShowReports()
{
    Tfrmresumocaixa form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.voltar_automatico;
}

bool ServicosCaixa::ShowExpense(double valor, const QString& forma) { return LancarDespesaDoCaixa(valor, forma); }

void InstalarCaixa()
{
    // Static, so the address handed over stays valid after this call.
    static ServicosCaixa servicos;
    InstalarServicosDoCaixa(&servicos);
}

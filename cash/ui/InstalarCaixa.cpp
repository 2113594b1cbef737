#include "cash/ui/InstalarCaixa.h"

#include "cash/ui/uturno.h"
#include "core/ui/ModalDialogs.h"
#include "pos/uprinc.h"

void ServicosCaixa::ShowShiftSummary()
{
    bool encerrado = false;
    {
        Tfrmturno form(ModalDialogs::mainWindow());
        ModalDialogs::exec(form, {form.windowTitle()});
        encerrado = form.turno_encerrado;
    }
    if (encerrado)
        EncerrarProgramaPelaJanela();
}

void InstalarCaixa()
{
    static ServicosCaixa servicos;
    InstallCashServices(&servicos);
}

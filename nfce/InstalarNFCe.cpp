#include "nfce/InstalarNFCe.h"

#include "core/ui/ModalDialogs.h"
#include "nfce/EmailNFCe.h"
#include "nfce/uemailcontab.h"
#include "nfce/ugerenciadornfce.h"

bool ServicosNFCe::EnviarEmailNFCe(const QString& numero) { return ::EnviarEmailNFCe(numero); }

void ServicosNFCe::ShowAccountantExport()
{
    Tfrmemailcontab form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

void ServicosNFCe::ShowNFCeManager() { MostrarGerenciadorNFCe(); }

void InstalarNFCe()
{
    static ServicosNFCe servicos;
    InstallNFCeServices(&servicos);
}

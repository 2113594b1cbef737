#include "cash/ui/InstalarCaixa.h"

void InstalarCaixa()
{
    static ServicosCaixa servicos;
    InstallCashServices(&servicos);
}

#include "nfce/InstalarNFCe.h"

void InstalarNFCe()
{
    static ServicosNFCe servicos;
    InstallNFCeServices(&servicos);
}

#include "nfce/InstalarNFCe.h"

#include "nfce/EmailNFCe.h"

bool ServicosNFCe::EnviarEmailNFCe(const QString& numero) { return ::EnviarEmailNFCe(numero); }

void InstalarNFCe()
{
    static ServicosNFCe servicos;
    InstallNFCeServices(&servicos);
}

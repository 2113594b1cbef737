#include "nfe55/ui/InstalarTelasNFe.h"

#include "nfe55/TelasNFe.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"

void InstalarTelasNFe()
{
    InstalarEditorNFe(EditarNFe);
    InstalarEditorItemNFe(EditarItemNFe);
}

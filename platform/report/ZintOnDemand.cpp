// The part of zint's interface the bar and QR codes use, defined here and
// handed on to the library, which is opened the first time a code is drawn
// (libzint.so.2.11, the library the headers describe), so that the program
// starts without it. Without the library no symbol is made, which the
// encoder reports.
#include <zint.h>

#include "platform/ondemand/FuncaoSobDemanda.h"

#define QV_ZINT(nome) QV_FUNCAO_SOB_DEMANDA("libzint.so.2.11", nome)

extern "C" {

zint_symbol* ZBarcode_Create(void)
{
    QV_ZINT(ZBarcode_Create);
    return real ? real() : nullptr;
}

void ZBarcode_Delete(zint_symbol* symbol)
{
    QV_ZINT(ZBarcode_Delete);
    if (real)
        real(symbol);
}

int ZBarcode_Encode(zint_symbol* symbol, const unsigned char* source, int length)
{
    QV_ZINT(ZBarcode_Encode);
    return real ? real(symbol, source, length) : ZINT_ERROR_ENCODING_PROBLEM;
}

} // extern "C"

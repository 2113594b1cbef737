#include "pos/ServicosImpressao.h"

ServicosImpressao& servicosImpressao()
{
    static ServicosImpressao s;
    return s;
}

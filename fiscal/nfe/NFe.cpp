/*
 * Starts a new note's addresses in Brazil, values DumpModel omits while unchanged, and words
 * vehicle fuel codes.
 */
#include "fiscal/nfe/NFe.h"

#include "fiscal/nfe/DescricaoNFe.h"

namespace qvfiscal {

TNFe::TNFe()
{
    Emit.EnderEmit.cPais = 1058;
    Emit.EnderEmit.xPais = "BRASIL";
    Dest.EnderDest.cPais = 1058;
    Dest.EnderDest.xPais = "BRASIL";
}

std::string TveicProd::CombDescricao() const { return CombDescricaoDoCodigo(tpComb); }

} // namespace qvfiscal

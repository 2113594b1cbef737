#pragma once
// What the authorization, the receipt polling and the receipt query share:
// the batch's layout version (of its first note), the SOAP header kept only
// below layout 4.00, the address by the first note's model, state and
// environment (which must be the configured one), and what happens to a
// note the authority authorized.
#include "fiscal/services/NFeWebService.h"

#include <string>

namespace qvfiscal {

class NotaFiscal;
class TNotasFiscais;

class TNFeLoteWebService : public TNFeWebService {
public:
    // The two layouts of the service: the authorization one (3.10 and 4.00)
    // and the reception one of older layouts.
    TNFeLoteWebService(TQvNFe* AOwner, TLayOut ALayoutAutorizacao, TLayOut ALayoutRecepcao);

    TQvTipoAmbiente TpAmb = taHomologacao;
    int cUF = 0;

protected:
    void PrepararServico() override;
    void DefinirURL() override;

    TNotasFiscais& Notas() const;
    // An authorized note becomes its nfeProc with this protocol and is saved
    // (unless only processed notes are saved and it is not processed).
    void ConcluirNotaAutorizada(NotaFiscal& nota, const std::string& protNFe);

    TVersaoDF FVersaoDF = ve400;

private:
    TLayOut FLayoutAutorizacao, FLayoutRecepcao;
};

} // namespace qvfiscal

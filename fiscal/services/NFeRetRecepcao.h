#pragma once
// The receipt of an asynchronous authorization batch: the polling
// (consReciNFe until the batch is processed, then each note gets its
// protocol, and the authorized ones their nfeProc, saved), and the single
// receipt query that touches no note.
#include "fiscal/services/NFeLoteWebService.h"
#include "fiscal/services/RetConsReciDFe.h"

#include <memory>
#include <string>

namespace qvfiscal {

// What the polling and the query share: the request and the reading of the
// answer.
class TNFeReciboBase : public TNFeLoteWebService {
public:
    explicit TNFeReciboBase(TQvNFe* AOwner);

    std::string Recibo() const;
    void SetRecibo(const std::string& ARecibo) { FRecibo = ARecibo; }

    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;

    const TRetConsReciDFe& NFeRetorno() const { return *FNFeRetorno; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // Reads the answer (by the XML parser) into NFeRetorno and the fields.
    void LerResposta();
    // Empties the fields and starts a new answer record.
    void LimparResposta();

    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;

private:
    std::string FRecibo;
};

// Polls a receipt: waits AguardarConsultaRet, then queries while the batch
// is in processing (105), at most Tentativas + 1 times, IntervaloTentativas
// apart (at least a second), and applies the protocols of a processed
// batch. True when at least one note is confirmed.
class TNFeRetRecepcao : public TNFeReciboBase {
public:
    explicit TNFeRetRecepcao(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeRetRecepcao"; }
    void Clear() override;
    bool Executar() override;

    std::string Protocolo;
    std::string ChaveNFe;

protected:
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string PrefixoDosArquivos() override;

private:
    friend class TWebServices; // reports a batch that was not processed
    bool AplicarProtocolos();
};

// One receipt query, without polling and without touching the notes. True
// when the batch is processed (104).
class TNFeRecibo : public TNFeReciboBase {
public:
    explicit TNFeRecibo(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeRecibo"; }
    void Clear() override;

protected:
    bool TratarResposta() override;
    std::string TextoDeLog() override;
};

} // namespace qvfiscal

#pragma once
// Authorization of a batch of signed notes (enviNFe): answered at once with
// the note's protocol (synchronous, always for NFC-e: the note becomes its
// nfeProc and is saved) or with a receipt that the receipt polling follows
// (asynchronous). The batch may go gzip-compressed and Base64-encoded.
#include "fiscal/services/NFeLoteWebService.h"
#include "fiscal/services/RetConsSitNFe.h"
#include "fiscal/services/RetEnvDFe.h"

#include <memory>
#include <string>

namespace qvfiscal {

class TNFeRecepcao : public TNFeLoteWebService {
public:
    explicit TNFeRecepcao(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeRecepcao"; }
    void Clear() override;

    std::string Lote() const;
    void SetLote(const std::string& ALote) { FLote = ALote; }
    bool Sincrono = false; // forced on for NFC-e
    bool Zipado = false;
    // Receipt of an asynchronous answer (or of a synchronous one that
    // carried one).
    std::string Recibo() const;

    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    TDateTime dhRecbto = 0;
    int TMed = 0;
    std::string Protocolo;

    const TRetConsSitNFe& RetornoSincrono() const { return *FRetornoSincrono; }
    const TretEnvDFe& RetornoAssincrono() const { return *FRetorno; }

protected:
    void PrepararServico() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string PrefixoDosArquivos() override;

private:
    friend class TWebServices; // reports a batch that was not accepted
    bool RespostaAssincrona() const;
    bool TratarRespostaSincrona();

    std::string FLote;
    std::string FRecibo;
    std::unique_ptr<TRetConsSitNFe> FRetornoSincrono;
    std::unique_ptr<TretEnvDFe> FRetorno;
};

} // namespace qvfiscal

#pragma once
// The protocol (situation) query of one note by its access key
// (consSitNFe): whether the authority has it authorized, cancelled or not
// at all, with its protocol and the events registered for it. A loaded note
// of that key takes the answer (protocol fields, nfeProc) and is saved
// again; the events can be saved as procEventoNFe files.
#include "fiscal/nfe/ProcNFe.h"
#include "fiscal/services/NFeWebService.h"
#include "fiscal/services/RetConsSitNFe.h"

#include <string>

namespace qvfiscal {

class TQvXmlNode;
class NotaFiscal;

class TNFeConsulta : public TNFeWebService {
public:
    explicit TNFeConsulta(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeConsulta"; }
    void Clear() override;

    const std::string& NFeChave() const { return FNFeChave; }
    // The numerals of the value must form a valid access key (blanks and
    // dots between the groups are dropped); else EQvNFeException
    // "Chave "<value>" inválida.".
    void SetNFeChave(const std::string& AValue);
    bool ExtrairEventos = false;

    std::string Protocolo; // of the authorization, or of the cancellation
    TDateTime DhRecbto = 0;
    std::string XMotivo;
    std::string versao;
    TQvTipoAmbiente TpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0; // the record's, not the protocol's
    int cUF = 0;
    // The note and its events as one NFeDFe document; empty when the answer
    // carries no event.
    std::string RetNFeDFe;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string GerarCodigoUFSoap() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string PrefixoDosArquivos() override;

private:
    // Each procEventoNFe of the answer as <event Id>-procEventoNFe.xml in
    // the events folder of its type and date (with Arquivos.SalvarEvento).
    void GravarEventosDaConsulta(const TQvXmlNode& resposta, const std::string& versaoEventos);
    void AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& ret, const std::string& eventos,
                       const std::string& versaoEventos);

    std::string FNFeChave;
};

} // namespace qvfiscal

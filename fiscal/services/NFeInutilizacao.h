#pragma once
// Number voiding (inutNFe): a range of note numbers of one series that will
// never be issued. The signed request and an accepted answer (102, or 563
// when the authority already holds that voiding) make the legal voiding
// record ProcInutNFe, kept in XML_ProcInutNFe and saved as a file.
#include "fiscal/services/NFeWebService.h"

#include <string>

namespace qvfiscal {

class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeInutilizacao"; }
    void Clear() override;

    // Request (kept between calls).
    std::string CNPJ; // numerals only
    int Modelo = 0;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const std::string& Justificativa() const { return FJustificativa; }
    // Trimmed; an empty or short reason is reported (and kept when the log
    // handler takes the report over).
    void SetJustificativa(const std::string& AValue);

    std::string ID;
    std::string Protocolo;
    std::string versao;
    TQvTipoAmbiente TpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TDateTime dhRecbto = 0;
    std::string XML_ProcInutNFe;
    std::string NomeArquivo;

    // The folder of the voiding records, ending with a separator.
    std::string PastaDaInutilizacao();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string PrefixoDosArquivos() override;

private:
    friend class TWebServices; // reports a voiding that was not accepted
    std::string NomeModelo() const;
    std::string FJustificativa;
};

} // namespace qvfiscal

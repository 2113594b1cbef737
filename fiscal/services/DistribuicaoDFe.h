#pragma once
// Distribution of documents of interest (distDFeInt) at the national
// environment: the documents after the last NSU received, one NSU, or one
// access key. Each document of the answer gets a file name; notes are saved,
// events only when Arquivos.SalvarEvento is on. 137 (nothing new) and 138
// (documents found) are successes.
#include "fiscal/services/NFeWebService.h"
#include "fiscal/services/RetDistDFeInt.h"

#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TQvNFe* AOwner);

    std::string ClassName() const override { return "TDistribuicaoDFe"; }
    void Clear() override;

    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string chNFe;

    // File name of the last item handled (empty for items without one).
    std::string NomeArq;
    // Full paths named for the items of the last answer, in answer order.
    const std::vector<std::string>& ListaArqs() const { return FListaArqs; }
    // The answer; recreated by Clear.
    TRetDistDFeInt& retDistDFeInt() { return *FRetDistDFeInt; }

    // The folder of a distributed document, by its schema (created when
    // missing; empty for schemas that are not saved).
    std::string PastaDoDocumentoDistribuido(const TdocZipCollectionItem& AItem);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string TextoDeFalha(const std::exception& E) override;

private:
    std::unique_ptr<TRetDistDFeInt> FRetDistDFeInt;
    std::vector<std::string> FListaArqs;
};

} // namespace qvfiscal

#pragma once
// A protocol of the tax authority as a record, and the generic builder of
// the distribution document (nfeProc for notes) that joins a signed
// document and its protocol. The protocol comes from the record's texts,
// from the record's fields, from a receipt answer file or from a situation
// answer file.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

class TProcDFe {
public:
    // AVersao "4.00"; ANameSpace the namespace declaration (xmlns="...");
    // AtagGrupo "nfeProc"; AtagDFe "NFe".
    TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe);

    std::string PathDFe;
    std::string PathRetConsReciDFe;
    std::string PathRetConsSitDFe;
    std::string Id;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    std::string chDFe;
    TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    int cMsg = 0;
    std::string xMsg;
    std::string XML_DFe;
    std::string XML_prot;

    // The joined document, or empty. A missing document or answer file
    // raises "Arquivo não encontrado", a document without access key
    // "Numero da chave da DFe:Nenhum valor informado".
    std::string GerarXML();
    // Copies the data of another record (paths, protocol fields, texts).
    void Assign(const TProcDFe& De);

    const std::string& Versao() const { return FVersao; }

private:
    std::string ProtocoloDoRecibo() const;
    std::string ProtocoloDaSituacao() const;
    std::string ProtocoloDosCampos() const;

    std::string FVersao, FNameSpace, FtagGrupo, FtagDFe;
};

} // namespace qvfiscal

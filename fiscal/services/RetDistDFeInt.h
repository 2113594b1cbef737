#pragma once
// Answer of the distribution of documents (retDistDFeInt). Each docZip is a
// gzip-compressed, Base64-encoded document; the reader unpacks it (up to
// kLimiteDocumentoDistribuido bytes, kLimiteRespostaDistribuida for the
// whole answer, kDocumentosPorResposta documents), reads its summary, full
// note or event and proposes a file for it.
#include "fiscal/base/Currency.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/OwningList.h"

#include <string>

namespace qvfiscal {

class TQvDFe;

// Summary of a note, or the same data taken from a full note.
class TresDFe {
public:
    std::string chDFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    TDateTime dhEmi = 0;
    TTipoNFe tpNF = tnSaida;
    Currency vNF;
    std::string digVal;
    TDateTime dhRecbto = 0;
    std::string nProt;
    TSituacaoDFe cSitDFe = snAutorizado;
};

// Summary of an event.
class TresEvento {
public:
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chDFe;
    TDateTime dhEvento = 0;
    TQvTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string xEvento;
    TDateTime dhRecbto = 0;
    std::string nProt;
};

class TDetEventoCTe {
public:
    std::string chCTe;
    TModal modal = mdRodoviario;
    TDateTime dhEmi = 0;
    std::string nProt;
    TDateTime dhRecbto = 0;
};

class TDetEventoEmit {
public:
    std::string CNPJ, IE, xNome;
};

class TitensAverbadosCollectionItem {
public:
    TDateTime dhEmbarque = 0;
    TDateTime dhAverbacao = 0;
    std::string nDue;
    int nItem = 0;
    int nItemDue = 0;
    double qItem = 0;
    int motAlteracao = 0;
};

class TprocEvento_DetEvento {
public:
    std::string versao;
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xCorrecao;
    int tpAutor = 0;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    OwningList<TitensAverbadosCollectionItem> itensAverbados;
};

class TprocEvento_RetInfEvento {
public:
    std::string Id;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chDFe;
    TQvTipoEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;
    int cOrgaoAutor = 0;
    TDateTime dhRegEvento = 0;
    std::string nProt;
};

// A full event (procEventoNFe).
class TprocEvento {
public:
    std::string Id;
    int cOrgao = 0;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    std::string chDFe;
    TDateTime dhEvento = 0;
    TQvTipoEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
public:
    std::string NSU;
    TSchemaDFe schema = schresNFe;
    std::string InfZip; // the Base64 text as received, kept only when it could not be unpacked
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    std::string XML; // the decoded document, with an XML declaration
    std::string NomeArq; // proposed full path; empty when the item cannot be saved
    // Why the item could not be unpacked or read (it then has no XML).
    std::string MsgErro;
};

using TdocZipCollection = OwningList<TdocZipCollectionItem>;

class TRetDistDFeInt {
public:
    // The owner gives the file settings (download folders, Salvar) and
    // writes the documents; AtpDFe is the document kind ("NFe").
    explicit TRetDistDFeInt(TQvDFe* AOwner = nullptr, std::string AtpDFe = "NFe");

    std::string versao;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    TDateTime dhResp = 0;
    std::string ultNSU;
    std::string maxNSU;
    TdocZipCollection docZip;
    std::string XML; // the answer, then each decoded document: the last one
    std::string XmlRetorno;
    std::string tpDFe;

    // Reads XmlRetorno. A docZip that cannot be unpacked or read (bad
    // Base64 or gzip, over the document's size limit or what is left of the
    // answer's, not XML) keeps its message in MsgErro and no XML; the other
    // items are still read, and the result is then false. Past
    // kDocumentosPorResposta documents the rest is not read (false). An
    // unknown schema name ends the reading with false.
    bool LerXml();
    // Reads a saved answer and, when the owner's Arquivos.Salvar is on,
    // writes every item that has XML and a file name.
    bool LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe);
    // XmlRetorno := the file's text; raises when the file does not exist.
    void CarregarArquivo(const std::string& CaminhoArquivo);

    // The item's file name (no folder) by its schema; empty for schemas that
    // are not saved and when the key or Id taken from the answer is not all
    // digits of its length (such a name is never used as a file name).
    static std::string NomeArquivoDoItem(const TdocZipCollectionItem& item);
    // The item's folder by its schema (download or download-event folder),
    // created when missing; empty without an owner and for schemas that have
    // none.
    std::string PastaDoItem(const TdocZipCollectionItem& item) const;

private:
    void LerDocumento(TdocZipCollectionItem& item);

    TQvDFe* FOwner;
};

} // namespace qvfiscal

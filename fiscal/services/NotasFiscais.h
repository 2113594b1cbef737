#pragma once
// The notes an NF-e component works on. A NotaFiscal is one note's object
// model (TNFe) with its XML in three states (generated, signed, as loaded),
// its file name and its last validation errors; the collection creates notes
// for issuing, loads them back from files and texts, signs, validates, saves
// and prints them. What the authorization and query services learn about a
// note is written into its TNFe (procNFe) and read back through Confirmada,
// cStat and Msg.
#include "fiscal/nfe/NFe.h"

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvfiscal {

class TQvDFe;
class TQvNFe;
class TConfiguracoesNFe;
class TNFeXmlWriter;
class TNFeXmlReader;
class TNotasFiscais;

class NotaFiscal {
public:
    // A new note with the defaults of the collection's configuration.
    explicit NotaFiscal(TNotasFiscais& Colecao);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return *FNFe; }
    const TNFe& NFe() const { return *FNFe; }

    // Full path of the note's XML file (set when saved or loaded from a file).
    const std::string& NomeArq() const { return FNomeArq; }
    void SetNomeArq(const std::string& v) { FNomeArq = v; }

    // The UTF-8 text of the note with its declaration. Setting XML parses it
    // into NFe (LerXML); setting XMLOriginal only stores it (XMLAssinado
    // follows: the same text when it is signed, else empty).
    const std::string& XML() const { return FXMLOriginal; }
    void SetXML(const std::string& AValue) { LerXML(AValue); }
    const std::string& XMLOriginal() const { return FXMLOriginal; }
    void SetXMLOriginal(const std::string& AValue);
    // The signed text; an unsigned note is signed first.
    const std::string& XMLAssinado();

    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    int cStat() const;
    std::string Msg() const;
    // The 44-digit access key (the digits of infNFe.ID).
    std::string NumID() const;
    const std::string& Alertas() const { return FAlertas; }
    const std::string& ErroValidacao() const { return FErroValidacao; }
    const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

    // Regenerates XMLOriginal from NFe; the result.
    std::string GerarXML();
    // Signs; an NFC-e also gets its QR code and consultation address.
    void Assinar();
    // Schema validation of the signed (or generated) text; raises on failure.
    void Validar();
    bool VerificarAssinatura();
    bool ValidarRegrasdeNegocios();
    // Stores and parses an XML text (an NFe or an nfeProc) into NFe.
    bool LerXML(const std::string& AXML);
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    bool GravarStream(std::ostream& AStream);
    std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

    void Imprimir();
    void ImprimirPDF();
    bool ImprimirPDF(std::ostream& AStream);
    // Mails the XML (as <key>-nfe.xml) and, when asked and a print-out is
    // linked, its PDF, deleted afterwards unless ManterPDFSalvo.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                     const std::vector<std::string>* sMensagem = nullptr, bool EnviaPDF = true,
                     const std::vector<std::string>* sCC = nullptr, const std::vector<std::string>* Anexos = nullptr,
                     const std::vector<std::string>* sReplyTo = nullptr, bool ManterPDFSalvo = true,
                     const std::vector<std::string>* sBCC = nullptr);

    // The note in the model's text form ("path=value" lines) and back.
    std::string GerarNFeIni() const;
    bool LerArqIni(const std::string& AIniString);
    // The note as a flat JSON object of the same paths and values, and back.
    std::string GerarJSON() const;
    bool LerJSON(const std::string& AJSONString);
    // There is no TXT layout: always empty.
    std::string GerarTXT() const { return {}; }
    bool GravarTXT(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");

    // Position in the collection, from 0.
    int Index() const;

private:
    // The defaults of a new note (model, layout, environment, emission...).
    void AplicarPadroes();
    TQvNFe& Componente() const;
    TConfiguracoesNFe& Configuracoes() const;
    // The writer's run with the component's settings: the document, the
    // alerts and the file name follow the note; no text is written.
    void GerarArvore();
    // Signing on the writer's document (false when the note must go the
    // text way) and on the text; both fill the signature and, for an NFC-e,
    // the QR supplement.
    bool AssinarNaArvore();
    void AssinarPeloTexto();
    // XMLOriginal (and XMLAssinado) set to the signed tree written out.
    void SetXMLDaArvoreAssinada();
    void PreencherQRCode();
    // The text Validar and VerificarAssinatura look at, and its NFe element.
    std::string NFeParaValidar(std::string& erro) const;

    TNotasFiscais& FColecao;
    std::unique_ptr<TNFe> FNFe;
    std::unique_ptr<TNFeXmlWriter> FNFeW;
    std::unique_ptr<TNFeXmlReader> FNFeR;
    std::string FNomeArq;
    std::string FXMLOriginal;
    std::string FXMLAssinado;
    std::string FAlertas;
    std::string FErroValidacao;
    std::string FErroValidacaoCompleto;
    std::string FErroRegrasdeNegocios;
    // The writer's document is the signed text (set by AssinarNaArvore,
    // dropped by anything that sets the text or builds again).
    bool FArvoreAssinada = false;
};

class TNotasFiscais {
public:
    // The owner must be an NF-e component ("AOwner deve ser do tipo TQvNFe").
    explicit TNotasFiscais(TQvDFe* AOwner);
    ~TNotasFiscais();
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TQvNFe& QvNFe() const { return *FQvNFe; }
    TConfiguracoesNFe& Configuracoes() const;

    int Count() const { return static_cast<int>(FItens.size()); }
    NotaFiscal& Items(int Index) const;
    NotaFiscal& operator[](int Index) const { return Items(Index); }
    int IndexOf(const NotaFiscal* Nota) const;

    NotaFiscal& Add();
    NotaFiscal& Insert(int Index);
    void Delete(int Index);
    void Clear();

    void GerarNFe();
    void Assinar();
    // The first failing note raises.
    void Validar();
    bool VerificarAssinatura(std::string& Erros);
    bool ValidarRegrasdeNegocios(std::string& Erros);

    // Each nfeProc, procNFe or NFe of the text becomes a note; true when the
    // collection is not empty afterwards. A text without "</NFe>" adds nothing.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
    bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
    bool LoadFromString(std::string AXMLString, bool AGerarNFe = false);
    // Saves every note: with an empty argument each under its default name
    // and folder, else into the given folder and file name (a file name for
    // several notes is refused).
    bool GravarXML(const std::string& APathNomeArquivo = "");

    bool LoadFromIni(const std::string& AIniString);
    bool LoadFromJSON(const std::string& AJSONString);
    std::string GerarIni() const;
    std::string GerarJSON() const;
    bool GravarTXT(const std::string& APathNomeArquivo = "");

    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirPDF(std::ostream& AStream);
    void ImprimirResumidoPDF();
    void ImprimirResumidoPDF(std::ostream& AStream);

private:
    TQvNFe* FQvNFe;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
};

} // namespace qvfiscal

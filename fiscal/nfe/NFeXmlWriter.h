#pragma once
// The NF-e / NFC-e writer: one note's model (TNFe) becomes the XML document
// of the published layout (versions 2.00, 3.10 and 4.00 with the tax-reform
// groups), element by element through CriaNoTipado, with the access key
// composed on the way and every finding recorded as an alert line instead of
// stopping. The caller takes Document().Xml() and ListaDeAlertas().
//
// GerarXml also writes a few values back into the note (the key, its check
// digit and numeric code, the homologation texts, "SEM GTIN", the default
// IPI framing code...), so a second run writes the same document.
//
// The group routines live in several files by area: NFeXmlWriter.cpp (frame,
// key, ide, referenced documents, protocol), NFeXmlWriterParties.cpp (emit,
// dest, places, autXML, agropecuario), NFeXmlWriterItems.cpp (det, prod and
// the product groups), NFeXmlWriterIcms.cpp (imposto and ICMS),
// NFeXmlWriterTaxes.cpp (the other item taxes), NFeXmlWriterReform.cpp (the
// IBS/CBS groups) and NFeXmlWriterTotals.cpp (totals to infRespTec).
#include "fiscal/base/QvXmlWriter.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeLayoutItemFields.h"
#include "fiscal/nfe/NFeLayoutReformFields.h"
#include "fiscal/nfe/NFeLayoutTotalFields.h"

#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

class TNFeXmlWriterOptions : public TQvXmlWriterOptions {
public:
    bool AjustarTagNro = false;
    bool GerarTagIPIparaNaoTributado = true;
    bool NormatizarMunicipios = false;
    TQvTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;
};

class TNFeXmlWriter : public TQvXmlWriter {
public:
    // The note is not owned; it must outlive the writer.
    explicit TNFeXmlWriter(TNFe& nfe);

    TNFeXmlWriterOptions& Opcoes() { return static_cast<TNFeXmlWriterOptions&>(TQvXmlWriter::Opcoes()); }
    TNFe& NFe() { return nfe_; }

    // The responsible technician's security code: only its hash (with the
    // access key) goes into the document; the code itself is never written,
    // neither in the XML nor in an alert.
    int IdCSRT = 0;
    std::string CSRT;

    // Builds the whole document (the previous one and the alerts are
    // replaced). With NormatizarMunicipios on, a municipality table that
    // cannot be read raises; the document is then left empty, never
    // truncated. The result is always true.
    bool GerarXml() override;
    // Puts infNFeSupl, written from the note's QR code and consultation
    // address, right after infNFe of the document built last, where a
    // whole run would write it: a signature made meanwhile stays as it is
    // (the signed part is not written again). Its alerts join the list.
    // Returns the element put in.
    xmlNodePtr AcrescentarInfNFeSupl();
    // The key digits followed by "-nfe.xml".
    std::string ObterNomeArquivo() const override;

protected:
    std::unique_ptr<TQvXmlWriterOptions> CriaOpcoes() override;

private:
    // Elements built straight on libxml2 (no wrapper per element).
    using TNo = TNoEscrito;
    using TNos = std::vector<TNo>;

    // A value goes into the note only when above zero (exactly: no
    // tolerance, unlike the rules' Positivo).
    static bool Positivo(Currency v) { return v > Currency(); }
    static bool Positivo(double v) { return v > 0; }
    static TQvVariant Data(TDateTime v) { return TQvVariant::FromDateTime(v); }

    // Working state of one GerarXml run.
    bool FpUsar_tcDe4 = false;
    TQvTipoCampo FormatoValor4ou2 = tcDe2;
    TQvTipoCampo FormatoValor10ou4 = tcDe4;
    TQvTipoCampo FormatoAliq4ou2 = tcDe2;
    std::string FpChaveNFe;
    bool FpGerarGrupoIBSCBSTot = false;
    bool FpGerarGrupoISTot = false;

    // Field writing through the layout tables.
    TNo Campo(const layoutnfe::TCampoLayout& c, const TQvVariant& valor);
    TNo Campo(const layoutnfe::TCampoLayout& c, const TQvVariant& valor, std::int16_t ocorrencias);
    // Without the text cleaning (QR code, URL).
    TNo CampoBruto(const layoutnfe::TCampoLayout& c, const TQvVariant& valor);
    TNo Elemento(const std::string& tag) { return NovoElemento(tag); }
    void Alerta(const layoutnfe::TCampoLayout& c, const std::string& mensagem);
    // One alert when the count passes the layout's maximum.
    void VerificaLimite(const layoutnfe::TLimiteLayout& limite, std::size_t quantidade);
    static void Anexa(TElementoEscrito& pai, TNos nos);
    bool Desde(double versao) const;
    std::string UFDoEmitente() const;

    // Frame and header (NFeXmlWriter.cpp).
    TNo GerarInfNFe();
    TNo GerarIde();
    TNos GerarNFref();
    TNo GerarRefNFe(const TNFrefCollectionItem& ref);
    TNo GerarInfNFeSupl();
    TNo GerarProtNFe();

    // Parties and places (NFeXmlWriterParties.cpp).
    struct TMunicipio {
        int cMun = 0;
        std::string xMun, UF;
    };
    TMunicipio AjustarMunicipioUF(int cMun, const std::string& xMun, const std::string& UF, int cPais);
    TNo GerarEmit();
    TNo GerarEnderEmit();
    TNo GerarAvulsa();
    TNo GerarDest();
    TNo GerarEnderDest(std::string& ufEscrita);
    // retirada and entrega (two record types of one shape).
    template <class Local> TNo GerarLocal(const layoutnfe::TGrupoLocal& grupo, const Local& local);
    TNo GerarRetirada();
    TNo GerarEntrega();
    TNos GerarAutXML();
    TNo GerarAgropecuario();
    TNos GerarDefensivo();

    // Items and products (NFeXmlWriterItems.cpp).
    TNos GerarDet();
    TNo GerarProd(std::size_t i);
    TNos GerarNVE(std::size_t i);
    TNos GerarDI(std::size_t i);
    TNos GerarAdi(std::size_t i, std::size_t di);
    TNos GerarDetExport(std::size_t i);
    TNos GerarRastro(std::size_t i);
    TNo GerarVeicProd(std::size_t i);
    TNos GerarMed(std::size_t i);
    TNos GerarArma(std::size_t i);
    TNo GerarComb(std::size_t i);
    TNo GerarCIDE(std::size_t i);
    TNo GerarEncerrante(std::size_t i);
    TNos GerarOrigComb(std::size_t i);
    TNo GerarICMSComb(std::size_t i);
    TNo GerarICMSInter(std::size_t i);
    TNo GerarICMSCons(std::size_t i);
    void AlertaGTIN(const layoutnfe::TCampoLayout& c, const std::string& gtin);

    // imposto and ICMS (NFeXmlWriterIcms.cpp).
    TNo GerarImposto(std::size_t i);
    TNo GerarICMS(std::size_t i);
    std::string CSTIcmsParaGrupoICMS(TCSTIcms cst) const;
    bool DeveGerarTagRejeicao938();
    bool DeveGerarTagRejeicao906();
    void GerarICMSNormal(TElementoEscrito& g, const TICMS& icms);
    void GerarICMSMonofasico(TElementoEscrito& g, const TICMS& icms);
    void GerarICMSSN(TElementoEscrito& icmsNo, const TICMS& icms);
    // The shared runs of rows.
    void RunFCP(TElementoEscrito& g, const TICMS& icms, bool ids70 = false, std::int16_t ocorrencias = 1);
    void RunST(TElementoEscrito& g, const TICMS& icms, bool pMVAST90 = false);
    void RunFCPST(TElementoEscrito& g, const TICMS& icms, std::int16_t ocorrencias = 1);
    void RunDesoneracao(TElementoEscrito& g, const TICMS& icms, bool ids40 = false);
    void RunDesoneracaoST(TElementoEscrito& g, const TICMS& icms);
    void RunPartilha(TElementoEscrito& g, const TICMS& icms, bool ehPart);
    void RunRetido(TElementoEscrito& g, const TICMS& icms);
    void RunFCPRetido(TElementoEscrito& g, const TICMS& icms, bool idsSN);
    void RunEfetivo(TElementoEscrito& g, const TICMS& icms);
    void RunCredito(TElementoEscrito& g, const TICMS& icms);

    // The other item taxes and item groups (NFeXmlWriterTaxes.cpp).
    TNo GerarIPI(std::size_t i);
    TNo GerarII(std::size_t i);
    TNo GerarPISouCOFINS(const layoutnfe::TGrupoPISCOFINS& l, int cst, Currency vBC, Currency p, Currency v,
                         Currency qBCProd, Currency vAliqProd, const std::string& codigoCST);
    TNo GerarPIS(std::size_t i);
    TNo GerarCOFINS(std::size_t i);
    TNo GerarSTdePISouCOFINS(const layoutnfe::TGrupoPISCOFINSST& l, Currency vBC, Currency p, Currency qBCProd,
                             Currency vAliqProd, Currency v, const std::string& indSoma);
    TNo GerarPISST(std::size_t i);
    TNo GerarCOFINSST(std::size_t i);
    TNo GerarISSQN(std::size_t i);
    TNo GerarICMSUFDest(std::size_t i);
    TNo GerarImpostoDevol(std::size_t i);
    TNo GerarObsItem(std::size_t i);
    TNo GerarObs(const layoutnfe::TGrupoObs& l, const std::string& xCampo, const std::string& xTexto);
    TNo GerarObsContItem(std::size_t i);
    TNo GerarObsFiscoItem(std::size_t i);
    void GerarGCred(std::size_t i, TNos& lista);

    // Tax-reform groups (NFeXmlWriterReform.cpp).
    bool TemCompraGov() const;
    TNo GerarGCompraGov();
    TNo GerarGPagAntecipado();
    TNo GerarDFeReferenciado(const TDFeReferenciado& ref);
    TNo GerarIBSCBS(const TIBSCBS& ibscbs);
    TNo GerarGIBSCBS(const TgIBSCBS& g);
    TNo GerarGIBSCBSItem(const layoutnfe::TGrupoIBSCBSItem& l, double p, const TgDif& dif, const TgDevTrib& dev,
                         const TgRed& red, double v);
    TNo GerarGIBSUF(const TgIBSUF& g);
    TNo GerarGIBSMun(const TgIBSMun& g);
    TNo GerarGCBS(const TgCBS& g);
    TNo GerarGDif(const TgDif& g);
    TNo GerarGDevTrib(const TgDevTrib& g);
    TNo GerarGRed(const TgRed& g);
    TNo GerarGTribRegular(const TgTribRegular& g);
    TNo GerarGTribCompraGov(const TgTribCompraGov& g);
    TNo GerarGIBSCBSMono(const TgIBSCBSMono& g);
    TNo GerarGMonoPadrao(const TgMonoPadrao& g);
    TNo GerarGMonoReten(const TgMonoReten& g);
    TNo GerarGMonoRet(const TgMonoRet& g);
    TNo GerarGMonoDif(const TgMonoDif& g);
    TNo GerarGTransfCred(const TgTransfCred& g);
    TNo GerarGAjusteCompet(const TgAjusteCompet& g);
    TNo GerarGEstornoCred(const TgEstornoCred& g);
    TNo GerarGCredPresOper(const TgCredPresOper& g);
    TNo GerarGIBSCBSCredPres(const TgIBSCBSCredPres& g, const std::string& tag);
    TNo GerarGCredPresIBSZFM(const TCredPresIBSZFM& g);
    TNo GerarIS(const TgIS& g);
    TNo GerarISTot(const TISTot& g);
    TNo GerarIBSCBSTot(const TIBSCBSTot& g);
    TNo GerarGIBSTot(const TgIBSTot& g);
    TNo GerarGIBSUFTot(const TgIBSUFTot& g);
    TNo GerarGIBSMunTot(const TgIBSMunTot& g);
    TNo GerarGCBSTot(const TgCBSTot& g);
    TNo GerarGMono(const TgMono& g);
    TNo GerarGEstornoCredTot(const TgEstornoCred& g);

    // Totals, transport, billing, payment and closing groups
    // (NFeXmlWriterTotals.cpp).
    TNo GerarTotal();
    TNo GerarICMSTot();
    TNo GerarISSQNtot();
    TNo GerarRetTrib();
    TNo GerarCobr();
    TNo GerarFat();
    void GerarDup(TNos& lista);
    void GerarPag(TNos& lista);
    TNo GerarPagamento(const TpagCollectionItem& p, const std::string& tag, bool comIndPag);
    TNo GerarTransp();
    TNo GerarTransporta();
    TNo GerarRetTransp();
    TNo GerarVeicTransp();
    void GerarReboque(TNos& lista);
    void GerarVol(TNos& lista);
    void GerarLacres(std::size_t volume, TNos& lista);
    TNo GerarInfIntermed();
    TNo GerarInfAdic();
    void GerarObsCont(TNos& lista);
    void GerarObsFisco(TNos& lista);
    void GerarProcRef(TNos& lista);
    TNo GerarExporta();
    TNo GerarCompra();
    TNo GerarCana();
    void GerarForDia(TNos& lista);
    void GerarDeduc(TNos& lista);
    TNo GerarInfRespTec();

    TNFe& nfe_;
};

} // namespace qvfiscal

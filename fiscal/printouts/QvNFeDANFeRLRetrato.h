#pragma once
// The portrait A4 DANFE of an NF-e: receipt stub (on top or at the foot of
// page 1), the header block with the key barcode and the protocol on every
// page, recipient, pick-up and delivery places, invoice, duplicates,
// payments, tax totals and transport on page 1, the cancelled/denied and
// contingency banners, the item table over as many pages as it takes ("fl.
// n/m"), the ISSQN and additional-data footers of page 1 and the
// continuation of the additional data after the last item.
//
// Positions are report pixels relative to their band; the bands are built
// once per note with the row height AltLinhaComun, then filled by the
// preparation steps in their fixed order.
#include "fiscal/printouts/QvNFeDANFeRL.h"

#include <string>
#include <vector>

namespace qvfiscal {

struct TDetCollectionItem;
struct TProd;

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    // The national NF-e portal printed under "Consulta de autenticidade no
    // portal nacional da NF-e".
    static constexpr const char* kPortalNacionalNFe = "www.nfe.fazenda.gov.br/portal";
    static constexpr int kAlturaMemoDadosAdicionais = 120;

    int FNumItem = 0; // the item row being printed, from 0
    std::string FRecebemoDe; // the stub sentence with its "%s", taken once

    // The additional data split between the footer memo (what fits its 120
    // px, cut before the last blank or line break that makes it fit) and the
    // continuation band. Without such a delimiter the footer stays empty and
    // all of it continues.
    struct DadosAdicionaisDivididos {
        QString rodape;
        QString continuacao;
    };
    static DadosAdicionaisDivididos Dividir(const QString& texto, const qvreport::FontSpec& fonte, qreal largura,
                                            qreal altura);

protected:
    void MontarRelatorio() override;
    void AjustarPaginas(qvreport::PageDocument& paginas) override;

    // What the layouts built on this one (landscape) lay out their own way
    // inside the shared preparation steps.
    // Authorised answer codes: no status text.
    virtual bool Autorizada(int cStat) const { return cStat == 100 || cStat == 150; }
    // Cancelled answers also show the grey banner.
    virtual bool FaixaDeCancelamento() const { return true; }
    // A note never sent prints "NF-e NÃO PROTOCOLADA…" in the homologation line.
    virtual bool NaoEnviadaNaLinhaDeHomologacao() const { return true; }
    // Left edges of a tax row's cells, for that many cells, and of the
    // products cell.
    virtual std::vector<qreal> DivisoresDosImpostos(int celulas) const;
    virtual int CelulasDeDuplicatas() const { return 60; }
    virtual int CelulasDePagamentos() const { return 16; }
    // Sizes a grid band (duplicates, payments) for the cells used.
    virtual void AjustarGrade(qvreport::Band& b, int usadas);
    // The right edge of the boxes (continuation box lines).
    virtual qreal DireitaDoQuadro() const { return 739; }
    // Left edges of the invoice's four cells with a number, and the right end.
    virtual std::vector<qreal> PosicoesDaFatura() const { return {264, 439, 541, 652, 740}; }
    // The invoice's payment text for indPag 0 (versions before 4.00).
    virtual QString TextoAVista() const { return QStringLiteral("PAGAMENTO A VISTA"); }
    bool TemBanda(const QString& nome) const;

    // Bands, as designed (QvNFeDANFeRLRetratoBandas.cpp).
    void CriarCanhotos();
    void CriarEmitente();
    void CriarDestinatario();
    void CriarLocal(const QString& banda, const QString& titulo, int deslocamento);
    void CriarFatura();
    void CriarGrade(const QString& banda, const QString& titulo, bool pagamentos);
    void CriarImposto();
    void CriarTransporte();
    void CriarAvisos();
    void CriarCabecalhoItens();
    void CriarItens();
    void CriarContinuacao();
    void CriarISSQN();
    void CriarDadosAdicionais();

    // Preparation (in PrepararRelatorio's order).
    void PrepararRelatorio();
    void AplicarFontes();
    void PreencherStatus();
    void PreencherIdentificacao();
    void PreencherEmitente();
    void PreencherDestinatario();
    void PreencherImpostos();
    void PreencherISSQN();
    void PreencherTransporte();
    void PreencherLocalEntrega();
    void PreencherLocalRetirada();
    void PreencherFatura();
    void ExibirDuplicatas();
    void ExibirPagamentos();
    void PosicionarCanhoto();
    void EsconderPreImpresso();
    void ExpandirLogo();

    // Items and additional data (QvNFeDANFeRLRetratoItens.cpp).
    void AjustarColunaDesconto();
    void AjustarCabecalhoCST();
    std::string FormatarInfAdProd(const TDetCollectionItem& item) const;
    void CarregarDadosAdicionais();
    void DividirDadosAdicionais();
    void AplicarExpandirDadosAdicionais();
    bool PreencherItem(int indice);
    // Unit, quantity and unit value of an item row (commercial, taxable or
    // both as two-line cells when the units differ).
    void PreencherUnidades(qvreport::Band& r, const TProd& p);
    void AjustarPaginaSeguinte(bool primeira);
    void PreencherRodape();

    int AltLinha() const;
    qvreport::Band& Banda(const QString& nome) { return RLNFe.band(nome); }
    qvreport::ReportItem& Item(const QString& banda, const QString& nome) { return RLNFe.band(banda).item(nome); }
    void Definir(const QString& banda, const QString& nome, const std::string& texto);

    QString FDadosAdicionais; // the whole composed text
    bool FMostraISSQN = false;
    bool FMostraContinuacao = false;
    QImage FMarcaDagua;
};

} // namespace qvfiscal

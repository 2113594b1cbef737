/*
 * Builds the report bands in one pass, while the values that change during printing come from
 * callbacks stored on the report. Title and total text is taken from the note at build time; the
 * page header and item rows start empty and are filled later. The callbacks find their items by
 * name, so the names given at build time must match those looked up.
 */
#pragma once
// A small DANFE layout for tests: issuer, key as text and CODE-128, the QR
// text when the note has one, one row per item and the total, with
// "fl. n/m" in the page header.
#include "fiscal/base/AccessKey.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/QvNFeDANFeRL.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/Barcodes.h"

namespace qvtest {

class FormularioTeste : public qvfiscal::TfrlDANFeRL {
protected:
    void MontarRelatorio() override
    {
        using namespace qvreport;
        RLNFe.needsPageCount = true;
        Band& cab = RLNFe.addBand(BandKind::PageHeader, 30, QStringLiteral("cabecalho"));
        cab.add(texto(QStringLiteral("folha"), {600, 0, 150, 20}, {}));
        // Runs after the layout is built, since page number and total belong to the print run;
        // needsPageCount above asks for the total.
        cab.beforePrint = [this](Band& b, bool&) {
            b.item(QStringLiteral("folha")).text =
                QStringLiteral("fl. %1/%2").arg(RLNFe.pageNumber()).arg(RLNFe.pageCount());
        };
        Band& titulo = RLNFe.addBand(BandKind::Title, 160, QStringLiteral("titulo"));
        // Barcode and printed key both use this one string, so they cannot differ.
        const std::string chave = qvfiscal::SoNumerais(fpNFe->infNFe.ID);
        titulo.add(texto(QStringLiteral("emitente"), {0, 0, 500, 20},
                         fpDANFe->ManterNomeImpresso(fpNFe->Emit.xNome, fpNFe->Emit.xFant)));
        titulo.add(texto(QStringLiteral("numero"), {0, 25, 500, 20}, "Nº " + NumeroDaNota()));
        ReportItem codigo;
        codigo.name = QStringLiteral("codigochave");
        codigo.kind = ItemKind::Image;
        codigo.rect = QRectF(0, 50, 420, 50);
        codigo.image = code128(QString::fromStdString(chave));
        codigo.fit = ImageFit::Stretch;
        // Smoothing while stretching would blur the bar edges.
        codigo.smooth = false;
        titulo.add(codigo);
        titulo.add(texto(QStringLiteral("chave"), {0, 110, 700, 20}, qvfiscal::ChaveEmBlocos(chave)));
        // Ends at 135 + 20 = 155, inside the 160-high title band.
        if (fpDANFe->Cancelada())
            titulo.add(texto(QStringLiteral("cancelada"), {0, 135, 400, 20}, "NF-e CANCELADA"));
        SubDetail& itens = RLNFe.addSubDetail(QStringLiteral("itens"));
        Band& linha = itens.addBand(BandKind::Detail, 18, QStringLiteral("item"));
        ReportItem desc = texto(QStringLiteral("descricao"), {0, 0, 500, 16}, {});
        desc.kind = ItemKind::Memo;
        desc.autoGrow = true;
        linha.add(desc);
        linha.add(texto(QStringLiteral("valor"), {550, 0, 150, 16}, {}));
        // The lambda outlives this method, so the band behind linha must stay alive and in place.
        // With two items, 0 and 1 fill the row and 2 returns false; an empty note returns false at
        // once.
        itens.onDataRecord = [this, &linha](int i) {
            if (i >= fpNFe->Det.Count())
                return false;
            linha.item(QStringLiteral("descricao")).text = QString::fromStdString(fpDANFe->ManterXProd(*fpNFe, i));
            linha.item(QStringLiteral("valor")).text =
                QString::fromStdString(fpDANFe->ManterVprod(fpNFe->Det[i].Prod.vProd.toDouble(), 0));
            return true;
        };
        RLNFe.addBand(BandKind::Summary, 30)
            .add(texto(QStringLiteral("total"), {0, 5, 400, 20},
                       "VALOR TOTAL: " + qvfiscal::TextoValorBr(fpNFe->Total.ICMSTot.vNF.toDouble())));
    }

private:
    static qvreport::ReportItem texto(const QString& nome, QRectF r, const std::string& valor)
    {
        qvreport::ReportItem i;
        i.name = nome;
        i.rect = r;
        i.text = QString::fromStdString(valor);
        return i;
    }
};

} // namespace qvtest

/*
 * Lays out and fills the one-form print-out of a number-voiding answer. MontarRelatorio first adds
 * the bands with their fixed captions and empty value items, then RLInutBeforePrint applies
 * margins and font family and writes the values. The two halves are tied by item and band names:
 * PreencherInutilizacao looks up what MontarRelatorio added. Both fpInutNFe, set by Vincular, and
 * fpDANFe are used without a null test, so they must be set before the layout is built. The note
 * itself is optional and serves only the PDF information.
 */
#include "fiscal/printouts/QvNFeDAInutRL.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/DANFCeTextos.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/ItensDeRelatorio.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/TextoImpressao.h"

#include <QDateTime>

namespace qvfiscal {

using namespace relatorio;
using qvreport::Band;
using qvreport::BandKind;

namespace {

// The band names are used twice, to add a band and to find it again when filling, so both places
// share these constants.
const QString kTitulo = QStringLiteral("rlb_01_Titulo");
const QString kInutilizacao = QStringLiteral("rlb_03_Inutilizacao");
const QString kRodape = QStringLiteral("rlb_07_Rodape");
// Width in pixels of the frames and full rules, about 190 mm at 96 pixels per inch.
constexpr qreal kLarguraInut = 719;

// A caption (7 px) and its value (13 px) in their boxes.
void Celula(Band& b, const QString& nome, QPointF legenda, const QString& texto, QRectF valor,
            Qt::Alignment alinhamento = Qt::AlignLeft, bool negrito = false)
{
    // The suffix keeps the caption apart from the value item, which has the plain name that
    // PreencherInutilizacao looks up. The value starts empty.
    b.add(Texto(nome + QStringLiteral("Legenda"), QRectF(legenda, QSizeF(200, 9)), texto, 7));
    b.add(Texto(nome, valor, QString(), 13, negrito, alinhamento | Qt::AlignTop));
}

} // namespace

TfrmNFeDAInutRL::TfrmNFeDAInutRL()
{
    RLNFe.title = QStringLiteral("Inutilização");
    RLNFe.previewCaption = QStringLiteral("Inutilização");
}

void TfrmNFeDAInutRL::DefinirInfoPDF()
{
    // The base method is called by its qualified name because the override without parameters
    // hides it here.
    if (fpNFe)
        TfrlDANFeRL::DefinirInfoPDF("Inutilização - Nota fiscal nº ", FormataNumeroNota(std::to_string(fpNFe->Ide.nNF)),
                                    false);
}

void TfrmNFeDAInutRLRetrato::MontarRelatorio()
{
    Band& t = RLNFe.addBand(BandKind::Title, 61, kTitulo);
    t.add(Quadro(QRectF(0, 0, kLarguraInut, 61)));
    t.add(Texto(QStringLiteral("rllTitulo"), QRectF(0, 2, kLarguraInut, 19),
                QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), 16, true, Qt::AlignHCenter | Qt::AlignTop));
    t.add(Texto(QStringLiteral("rllLinha1"), QRectF(0, 24, kLarguraInut, 15),
                QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));
    t.add(Texto(QStringLiteral("rllLinha2"), QRectF(0, 43, kLarguraInut, 15),
                QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), 13, false,
                Qt::AlignHCenter | Qt::AlignTop));

    Band& b = RLNFe.addBand(BandKind::Title, 220, kInutilizacao);
    b.add(Quadro(QRectF(0, 0, kLarguraInut, 220)));
    b.add(Texto(QStringLiteral("rllTituloInutilizacao"), QRectF(6, 2, 400, 13),
                QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"), 11, true));
    // These rules close the heading and the three rows of cells; the space below the last one, at
    // 112, holds the justification.
    for (qreal y : {15, 48, 80, 112})
        b.add(Linha(0, y, kLarguraInut, y));
    b.add(Linha(43, 15, 43, 48));
    // The dividers of the second row end at 81, one pixel past the rule at 80, so that they meet
    // it. The divider of the third row does the same at 113.
    for (qreal x : {70, 138, 190})
        b.add(Linha(x, 48, x, 81));
    b.add(Linha(446, 80, 446, 113));
    // Values that would not fit their laid-out box run to the next divider.
    Celula(b, QStringLiteral("rllOrgao"), {4, 18}, QStringLiteral("ORGÃO"), QRectF(4, 28, 38, 16), Qt::AlignHCenter);
    // The width leaves 4 px before the frame: 719 - 54 is 665, which from x = 50 ends at 715. The
    // numbering and protocol cells end there too.
    Celula(b, QStringLiteral("rllTipoAmbiente"), {50, 18}, QStringLiteral("AMBIENTE"),
           QRectF(50, 28, kLarguraInut - 54, 15), Qt::AlignLeft, true);
    Celula(b, QStringLiteral("rllAno"), {4, 51}, QStringLiteral("ANO"), QRectF(4, 62, 62, 16), Qt::AlignHCenter);
    Celula(b, QStringLiteral("rllModelo"), {76, 51}, QStringLiteral("MODELO"), QRectF(76, 62, 56, 15),
           Qt::AlignHCenter);
    Celula(b, QStringLiteral("rllSerie"), {144, 50}, QStringLiteral("SÉRIE"), QRectF(144, 60, 40, 15),
           Qt::AlignHCenter);
    Celula(b, QStringLiteral("rllNumeracao"), {194, 50}, QStringLiteral("NÚMERAÇÃO INUTILIZADA"),
           QRectF(194, 60, kLarguraInut - 198, 15));
    Celula(b, QStringLiteral("rllStatus"), {4, 83}, QStringLiteral("STATUS"), QRectF(4, 94, 438, 15));
    Celula(b, QStringLiteral("rllProtocolo"), {450, 83}, QStringLiteral("Nº PROTOCOLO"), QRectF(450, 94, 265, 16),
           Qt::AlignHCenter);
    b.add(Texto(QStringLiteral("rllJustificativaLegenda"), QRectF(4, 115, 200, 9), QStringLiteral("JUSTIFICATIVA"), 7));
    // A memo, as the justification may need several lines. Its box ends at 214, inside the band of
    // 220.
    b.add(Memo(QStringLiteral("rlmJustificativa"), QRectF(4, 127, 699, 87), QString(), 13));

    Band& r = RLNFe.addBand(BandKind::PageFooter, 32, kRodape);
    r.add(Linha(0, 0, kLarguraInut, 0));
    r.add(Texto(QStringLiteral("rllDataHoraImpressao"), QRectF(6, 6, 400, 13), QString(), 9));
    r.add(Texto(QStringLiteral("rllSistema"), QRectF(424, 6, 291, 13), QString(), 9, false,
                Qt::AlignRight | Qt::AlignTop));

    // Filling comes last because it finds bands and items by name, so they must already exist.
    RLInutBeforePrint();
}

void TfrmNFeDAInutRLRetrato::RLInutBeforePrint()
{
    AplicarFontesInutilizacao();
    PreencherInutilizacao();
}

void TfrmNFeDAInutRLRetrato::AplicarFontesInutilizacao()
{
    // Margins and font family both come from the component, not from the voiding.
    danferl::AjustarMargem(*this, *fpDANFe);
    formularios::AplicarFamilia(RLNFe, fpDANFe->Fonte().Nome);
}

void TfrmNFeDAInutRLRetrato::PreencherInutilizacao()
{
    // The printed values come from the answer of the authority held in RetInutNFe.
    const TRetInutNFe& r = fpInutNFe->RetInutNFe;
    Band& b = RLNFe.band(kInutilizacao);
    // The name passed must match one given to an item of this band in MontarRelatorio; renaming an
    // item means changing both places.
    const auto definir = [&](const char* nome, const std::string& texto) {
        b.item(QLatin1String(nome)).text = Q(texto);
    };
    definir("rllOrgao", std::to_string(r.cUF));
    // Any environment other than taHomologacao prints as production.
    definir("rllTipoAmbiente", r.tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    definir("rllAno", std::to_string(r.ano));
    definir("rllModelo", std::to_string(r.Modelo));
    definir("rllSerie", std::to_string(r.Serie));
    // Both ends always print: numbers 10 to 15 give "10 a 15", and a single number 10 gives "10 a
    // 10".
    definir("rllNumeracao", std::to_string(r.nNFIni) + " a " + std::to_string(r.nNFFin));
    definir("rllStatus", std::to_string(r.cStat) + " - " + r.xMotivo);
    definir("rllProtocolo", r.nProt + " " + TextoDataHoraBr(r.dhRecbto));
    const std::string quebra = fpDANFe->CaractereQuebraDeLinha();
    b.item(QStringLiteral("rlmJustificativa")).text = danfce::ComQuebras(r.xJust, quebra);

    Band& rodape = RLNFe.band(kRodape);
    // The time is read from the local clock when the form is filled, not when the pages reach the
    // printer.
    rodape.item(QStringLiteral("rllDataHoraImpressao")).text =
        QStringLiteral("DATA E HORA DA IMPRESSÃO: ")
        + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    std::string credito = Trim(fpDANFe->Sistema);
    // The dash appears only when both parts exist: "Loja" and "ana" give "Loja - ana", and either
    // one alone prints by itself. With neither, kCreditoFixo is used.
    if (!fpDANFe->Usuario.empty())
        credito = credito.empty() ? fpDANFe->Usuario : credito + " - " + fpDANFe->Usuario;
    rodape.item(QStringLiteral("rllSistema")).text = Q(credito.empty() ? std::string(kCreditoFixo) : credito);
}

} // namespace qvfiscal

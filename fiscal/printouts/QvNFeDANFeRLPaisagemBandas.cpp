// The bands of the landscape DANFE as designed: 998 px bands, 997 px
// frames, each boxed block titled by one or two rotated captions in a 32 px
// strip at its left; captions and values inside start at x 35 and 39. Item
// names are the portrait's where the shared preparation steps fill them.
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/FormulariosComuns.h"
#include "fiscal/printouts/BlocosDANFe.h"
#include "fiscal/printouts/QvNFeDANFeRLPaisagem.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/ReportLayout.h"

#include <tuple>

namespace qvfiscal {

using namespace relatorio;
using namespace relatorio::danfe;
using qvreport::Band;
using qvreport::BandKind;

namespace {

// Right end of the horizontal lines. A frame 997 px wide ends on pixel column 996, which is why
// the right-hand borders drawn as single lines further down stand at x 996 and not at kQ.
constexpr qreal kQ = TfrlDANFeRLPaisagem::kLarguraQuadro;
// Tag 70: the value fields of the font rules.
constexpr EstiloDoValor kValorPaisagem{12, 70};

// Binds the shared Valor() to this layout's 12 px style, so that the bands differ only in
// position, width, height and alignment.
void ValorPaisagem(Band& b, const QString& nome, qreal x, qreal topo, qreal largura, int h,
                   Qt::Alignment horizontal = Qt::AlignLeft)
{
    danfe::Valor(b, kValorPaisagem, nome, x, topo, largura, h, horizontal);
}

// The 32 px title strip of a frame: its closing line and one or two
// captions turned 90° (read from bottom to top) at x 6 and 19, or one
// centred.
void TituloGirado(Band& b, const QString& nome, qreal topo, qreal altura, const QString& t1, const QString& t2 = {},
                  qreal px1 = 8)
{
    // The strip's line takes the caption's name plus "Faixa", so it can be looked up in the band
    // apart from the frame.
    b.add(Linha(32, topo, 32, topo + altura, nome + QStringLiteral("Faixa")));
    // The text runs along the box's height once turned, so the height limits its length. A 27 px
    // frame leaves 24 px for the caption.
    const auto rotulo = [&](const QString& n, qreal x, const QString& t, qreal px) {
        qvreport::ReportItem i =
            Texto(n, {x, topo + 1, 12, altura - 3}, t, px, true, Qt::AlignHCenter | Qt::AlignTop, 1);
        i.angle = 90;
        b.add(i);
    };
    // Two captions fill the strip side by side, at x 6 to 18 and 19 to 31; a single one sits near
    // the middle at 11 to 23. px1 sizes the first caption only: the second stays at 8 px even
    // where the caller passes 7.
    if (t2.isEmpty()) {
        rotulo(nome, 11, t1, px1);
    } else {
        rotulo(nome, 6, t1, px1);
        rotulo(nome + QStringLiteral("2"), 19, t2, 8);
    }
}

} // namespace

// Builds the page header from three boxes side by side (emitter, document title, access key) over
// two rows of AltLinha() height. The upper part has fixed coordinates; everything from r1 down
// follows the row height.
void TfrlDANFeRLPaisagem::CriarEmitentePaisagem()
{
    const int h = AltLinha();
    // The boxes above are 105 px high and the lower frame starts at 104, so both borders fall on
    // the same pixel row and look like one line.
    const qreal r1 = 104, r2 = 104 + h;
    // The frame below ends at r1 + 2h + 1 and the last 2 px are the gap to the next band. With a
    // row height of 20 the frame ends at 145 and the band at 147.
    Band& b = RLNFe.addBand(BandKind::PageHeader, r1 + 2 * h + 1 + 2, QStringLiteral("rlbEmitente"));
    b.autoGrow = false;
    b.add(Quadro({0, 0, 465, 105}, QStringLiteral("rliEmitente")));
    Legenda(b, QStringLiteral("rllEmitente"), 3, 3, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"));
    b.add(Imagem(QStringLiteral("rliLogo"), {8, 16, 89, 81}));
    b.add(Memo(QStringLiteral("rlmEmitente"), {116, 12, 342, 26}, {}, 13, true, kCentro, 4));
    b.add(Memo(QStringLiteral("rlmEndereco"), {116, 38, 342, 24}, {}, 11, true, kEsq, 3));

    // The middle box gets only a top line. Its sides are the borders of the emitter and key frames
    // and its bottom is the top of rliNatOpe, so moving one of those frames also changes this box.
    b.add(Linha(465, 0, 637, 0, QStringLiteral("rliDANFE")));
    b.add(Texto(QStringLiteral("rllDANFE"), {476, 3, 150, 19}, QStringLiteral("DANFE"), 16, true, kCentro));
    b.add(Texto(QStringLiteral("rllDocumento1"), {476, 20, 150, 11}, QStringLiteral("DOCUMENTO AUXILIAR DA"), 9, true,
                kCentro));
    b.add(Texto(QStringLiteral("rllDocumento2"), {476, 30, 150, 11}, QStringLiteral("NOTA FISCAL ELETRÔNICA"), 9, true,
                kCentro));
    b.add(Texto(QStringLiteral("rllTipoEntrada"), {492, 44, 80, 13}, QStringLiteral("0 - ENTRADA"), 11));
    b.add(Texto(QStringLiteral("rllTipoSaida"), {492, 56, 80, 13}, QStringLiteral("1 - SAÍDA"), 11));
    b.add(Quadro({578, 44, 25, 25}, QStringLiteral("rliEntradaSaida")));
    b.add(Texto(QStringLiteral("rllEntradaSaida"), {581, 47, 20, 20}, {}, 16, true, Qt::AlignCenter));
    b.add(Texto(QStringLiteral("rllNumNF1"), {476, 72, 96, 15}, {}, 12, true, kEsq, 0));
    // The page number is right-aligned and ends at 572 + 41 = 613, exactly where rllLastPage
    // starts left-aligned, so the two read as one text whatever their number of digits.
    b.add(Texto(QStringLiteral("rllPageNumber"), {572, 72, 41, 15}, {}, 12, false, Qt::AlignRight | Qt::AlignTop));
    b.add(Texto(QStringLiteral("rllLastPage"), {613, 72, 24, 15}, {}, 12));
    b.add(Texto(QStringLiteral("rllSERIE1"), {476, 87, 150, 15}, {}, 12, false, kCentro));

    b.add(Quadro({636, 0, 361, 105}, QStringLiteral("rliChave")));
    b.add(Linha(636, 40, kQ, 40, QStringLiteral("rliChave1")));
    b.add(Linha(636, 66, kQ, 66, QStringLiteral("rliChave2")));
    // This red text covers the same area as the bar code added after it (y 9 to 33 against 3 to
    // 38), so the two are meant as alternatives and would overprint if both had content.
    qvreport::ReportItem motivo = Texto(QStringLiteral("rllXmotivo"), {640, 9, 354, 24}, {}, 19, true, kCentro);
    motivo.color = Qt::red;
    b.add(motivo);
    b.add(CodigoBarras(QStringLiteral("rlbCodigoBarras"), {750, 3, 132, 35}, {}));
    Legenda(b, QStringLiteral("rllChaveAcesso"), 639, 43, QStringLiteral("CHAVE DE ACESSO"));
    b.add(Texto(QStringLiteral("rllChave"), {640, 51, 354, 13}, {}, 9, true, kCentro, 0));
    b.add(Texto(QStringLiteral("rllDadosVariaveis1a"), {640, 72, 354, 13},
                QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 11, false, kCentro));
    b.add(Texto(QStringLiteral("rllDadosVariaveis1b"), {640, 85, 354, 13},
                Q(std::string(kPortalNacionalNFe) + " ou no site da Sefaz autorizadora"), 11, false, kCentro));
    // The portrait's third portal line has no place here.
    qvreport::ReportItem terceira = Texto(QStringLiteral("rllDadosVariaveis1c"), {640, 98, 354, 1}, {}, 1);
    // The item stays in the band, hidden and 1 px high, so that the portrait's name for it can
    // still be looked up here.
    terceira.visible = false;
    b.add(terceira);
    // This second bar code spans y 70 to 103, over the two portal lines at 72 and 85. It starts
    // hidden, and code that shows it has to clear those lines too.
    qvreport::ReportItem fs = CodigoBarras(QStringLiteral("rlbCodigoBarrasFS"), {744, 70, 144, 33}, {});
    fs.visible = false;
    b.add(fs);

    // The two rows are divided differently: the upper one at x 636, the lower one at 332 and 664.
    // The line between them is therefore drawn in two parts that meet at 636, each with its own
    // name.
    b.add(Quadro({0, r1, kQ, qreal(2 * h + 1)}, QStringLiteral("rliNatOpe")));
    b.add(Linha(0, r2, 636, r2, QStringLiteral("rliNatOpe1")));
    b.add(Linha(636, r2, kQ, r2, QStringLiteral("rliNatOpe2")));
    Vertical(b, 636, r1, r2 + 1, QStringLiteral("rliNatOpeDivisor"));
    Legenda(b, QStringLiteral("rllNatOpe"), 3, r1 + 1, QStringLiteral("NATUREZA DE OPERAÇÃO"));
    ValorPaisagem(b, QStringLiteral("rllNatOperacao"), 7, r1, 602, h);
    Legenda(b, QStringLiteral("rllDadosVariaveis3_Descricao"), 639, r1 + 1,
            QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 350);
    ValorPaisagem(b, QStringLiteral("rllDadosVariaveis3"), 643, r1, 350, h);
    Vertical(b, 332, r2, r2 + h + 1);
    Vertical(b, 664, r2, r2 + h + 1);
    Legenda(b, QStringLiteral("rllIE"), 3, r2 + 1, QStringLiteral("INSCRIÇÃO ESTADUAL"));
    ValorPaisagem(b, QStringLiteral("rllInscricaoEstadual"), 7, r2, 314, h);
    Legenda(b, QStringLiteral("rllIEST"), 335, r2 + 1, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), 320);
    ValorPaisagem(b, QStringLiteral("rllInscrEstSubst"), 339, r2, 318, h);
    Legenda(b, QStringLiteral("rllCNPJCaption"), 667, r2 + 1, QStringLiteral("CNPJ"));
    ValorPaisagem(b, QStringLiteral("rllCNPJ"), 671, r2, 314, h);
}

// Builds the recipient block as three rows of AltLinha() height. The frame is 1 px higher than the
// rows, to hold its bottom border, and the band adds a 2 px gap.
void TfrlDANFeRLPaisagem::CriarDestinatarioPaisagem()
{
    const int h = AltLinha();
    const qreal r1 = 0, r2 = h, r3 = 2 * h, fim = 3 * h + 1;
    Band& b = RLNFe.addBand(BandKind::Title, fim + 2, QStringLiteral("rlbDestinatario"));
    b.autoGrow = false;
    b.add(Quadro({0, 0, kQ, fim}, QStringLiteral("quadroDestinatarioExterno")));
    TituloGirado(b, QStringLiteral("rllDestinatario"), 0, fim, QStringLiteral("DESTINATÁRIO"),
                 QStringLiteral("/ REMETENTE"));
    b.add(Linha(32, r2, kQ, r2));
    b.add(Linha(32, r3, kQ, r3));
    // The divider at 879 serves all three rows, so the last cell is equally wide in each. The
    // other dividers span one row only.
    Vertical(b, 879, r1, fim);
    Vertical(b, 738, r1, r2);
    for (qreal x : {586, 790})
        Vertical(b, x, r2, r3);
    for (qreal x : {500, 681, 738})
        Vertical(b, x, r3, fim);
    // Each entry gives the caption's x, the value's x and the value's width, row by row from the
    // left: 3, 4 and 5 cells. Captions start 3 px after their divider, as 741 does after 738. A
    // divider that moves needs its entries moved too, and the order must stay as
    // CamposDoDestinatario() expects it.
    const Posicao posicoes[] = {{35, 39, 689},   {741, 741, 132}, {882, 886, 108}, {35, 39, 542},
                                {589, 593, 194}, {793, 793, 80},  {882, 886, 108}, {35, 39, 457},
                                {503, 507, 171}, {684, 688, 47},  {741, 741, 132}, {882, 886, 108}};
    CamposDoDestinatario(b, kValorPaisagem, {r1, r2, r3}, h, posicoes);
}

// Pick-up and delivery places: two rows; the delivery's CNPJ cell starts
// further left.
void TfrlDANFeRLPaisagem::CriarLocalPaisagem(const QString& banda, const QString& titulo2, qreal xCNPJ,
                                             qreal larguraNome)
{
    Band& b = RLNFe.addBand(BandKind::Title, 66, banda);
    b.autoGrow = false;
    // Starts hidden, so the block takes part in the printout only after a later step turns it on.
    b.visible = false;
    b.add(Quadro({0, 0, kQ, 64}));
    TituloGirado(b, banda + QStringLiteral("Titulo"), 0, 64, QStringLiteral("INFORMAÇÕES"), titulo2, 7);
    b.add(Linha(32, 32, kQ, 32));
    // Only the CNPJ divider moves with the caller. With xCNPJ at 600 it stands at 597, so a name
    // starting at x 39 may be at most 558 px wide before it crosses the line.
    for (qreal x : {xCNPJ - 3, qreal(811), qreal(907)})
        Vertical(b, x, 0, 32);
    for (qreal x : {479, 647, 713, 967})
        Vertical(b, x, 32, 64);
    // Item names are the band's name plus a suffix, so the same filling code can serve both places
    // by passing a different prefix.
    const auto valor = [&](const QString& nome, qreal x, qreal topo, qreal w, Qt::Alignment al = Qt::AlignLeft) {
        b.add(Texto(banda + nome, {x, topo + 13, w, 16}, {}, 12, true, al | Qt::AlignTop, 70));
    };
    Legenda(b, {}, 35, 1, QStringLiteral("NOME / RAZÃO SOCIAL"));
    Legenda(b, {}, xCNPJ, 1, QStringLiteral("CNPJ / CPF"));
    Legenda(b, {}, 814, 1, QStringLiteral("INSCRIÇÃO ESTADUAL"));
    Legenda(b, {}, 910, 1, QStringLiteral("TELEFONE / FAX"));
    valor(QStringLiteral("Nome"), 39, 0, larguraNome);
    // The width is what remains up to the next divider less 3 px: with xCNPJ at 600 it is 208, and
    // the cell ends at 808, before the line at 811.
    valor(QStringLiteral("CNPJ"), xCNPJ, 0, 811 - xCNPJ - 3, Qt::AlignHCenter);
    valor(QStringLiteral("IE"), 814, 0, 90);
    valor(QStringLiteral("Fone"), 910, 0, 84);
    Legenda(b, {}, 35, 33, QStringLiteral("ENDEREÇO"));
    Legenda(b, {}, 482, 33, QStringLiteral("BAIRRO / DISTRITO"));
    Legenda(b, {}, 650, 33, QStringLiteral("CEP"));
    Legenda(b, {}, 716, 33, QStringLiteral("MUNICÍPIO"));
    Legenda(b, {}, 970, 33, QStringLiteral("UF"), 24);
    valor(QStringLiteral("Endereco"), 39, 32, 436);
    valor(QStringLiteral("Bairro"), 486, 32, 155);
    valor(QStringLiteral("CEP"), 650, 32, 60);
    valor(QStringLiteral("Cidade"), 720, 32, 244);
    valor(QStringLiteral("UF"), 970, 32, 23);
}

void TfrlDANFeRLPaisagem::CriarFaturaPaisagem()
{
    const int h = AltLinha();
    Band& b = RLNFe.addBand(BandKind::Title, h + 6, QStringLiteral("rlbFaturaReal"));
    b.autoGrow = false;
    b.add(Quadro({0, 0, kQ, qreal(h + 4)}, QStringLiteral("rliFaturaReal")));
    TituloGirado(b, QStringLiteral("rllFaturaReal"), 0, h + 4, QStringLiteral("FATURA"));
    const qreal xs[] = {63, 300, 384, 518, 642, 994};
    // The 14 and h - 10 add up to h + 4, the height of the frame, so the values keep to the frame
    // when the row height changes.
    CamposDaFatura(b, {xs, 3, 0, 14, qreal(h - 10), 12, true, 70});
}

// Builds one of two grids with the same geometry, instalments or payments. Both start hidden.
// Frame and dividers are named after the band, while the rotated caption has a fixed name for each
// grid.
void TfrlDANFeRLPaisagem::CriarGradePaisagem(const QString& banda, const QString& titulo, bool pagamentos)
{
    Band& b = RLNFe.addBand(BandKind::Title, 54, banda);
    b.autoGrow = false;
    b.visible = false;
    // The grey goes in before the frame, dividers and texts that lie on it, so that they are drawn
    // over it.
    b.add(Fundo({33, 1, 963, 11}, kCinza));
    b.add(Quadro({0, 0, kQ, 51}, banda + QStringLiteral("Quadro")));
    b.add(Linha(32, 0, 32, 51, banda + QStringLiteral("Divisor4")));
    qvreport::ReportItem t =
        Texto(pagamentos ? QStringLiteral("rllPagamento") : QStringLiteral("rllFatura"), {11, 1, 12, 48}, titulo,
              pagamentos ? 7 : 8, true, Qt::AlignHCenter | Qt::AlignTop, 1);
    t.angle = 90;
    b.add(t);
    // Five equal columns of 193 px follow the title strip: 32 + 193 = 225, then 418, 611 and 804,
    // and the last ends at 997, the frame's width. The origins below are these edges plus 3. The
    // 15 cells reported by CelulasDeDuplicatas() and CelulasDePagamentos() make three rows of
    // five.
    const qreal divisores[] = {225, 418, 611, 804};
    for (int i = 0; i < 4; ++i)
        Vertical(b, divisores[i], 0, 51, banda + QStringLiteral("Divisor%1").arg(i));
    const qreal origens[] = {35, 228, 421, 614, 807};
    const qreal descricoes[] = {39, 232, 422, 616, 810};
    const qreal valores[] = {145, 334, 525, 715, 909};
    CelulasDaGrade(b, {5, origens, descricoes, valores, 2, 70, 71, 57, 127, 60, 105, 15, 12, 11, 15, 15}, pagamentos);
}

void TfrlDANFeRLPaisagem::CriarImpostoPaisagem()
{
    const int h = AltLinha();
    const qreal r1 = 0, r2 = h;
    Band& b = RLNFe.addBand(BandKind::Title, 2 * h + 2, QStringLiteral("rlbImposto"));
    b.autoGrow = false;
    // Fills only the inside of the last cell of the second row. With a row height of 20 it covers
    // y 21 to 40 and x 790 to 996, leaving the row line, the divider at 789 and the frame's border
    // uncovered.
    b.add(Fundo({790, r2 + 1, 206, qreal(h - 1)}, kCinza, QStringLiteral("rliTotalNota")));
    b.add(Quadro({0, 0, kQ, qreal(2 * h + 1)}, QStringLiteral("rliImposto")));
    TituloGirado(b, QStringLiteral("rllImposto"), 0, 2 * h + 1, QStringLiteral("CÁLCULO"),
                 QStringLiteral("DO IMPOSTO"));
    b.add(Linha(32, r2, kQ, r2));
    const qreal xs[] = {32, 182, 334, 486, 638, 789};
    CamposDoImposto(
        b, kValorPaisagem, r1, r2, h,
        {150, 140,
         QStringList{QStringLiteral("BASE DE CÁLCULO DO ICMS"), QStringLiteral("VALOR DO ICMS"),
                     QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO"), QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO"),
                     QStringLiteral("VALOR DO FCP SUBSTITUIÇÃO"), QStringLiteral("VALOR ICMS UF REMETENTE"),
                     QStringLiteral("VALOR FCP UF DESTINO"), QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS")},
         789, 200, xs, 145,
         QStringList{QStringLiteral("VALOR DO FRETE"), QStringLiteral("VALOR DO SEGURO"), QStringLiteral("DESCONTO"),
                     QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS"), QStringLiteral("VALOR DO IPI"),
                     QStringLiteral("VALOR ICMS UF DESTINO")}});
}

// Builds three rows: carrier, its address and the volumes. Only the volumes' row can gain lines,
// so its vertical lines are kept apart from those of the upper rows by name.
void TfrlDANFeRLPaisagem::CriarTransportePaisagem()
{
    const int h = AltLinha();
    const qreal r1 = 0, r2 = h, r3 = 2 * h, fim = 3 * h + 2;
    Band& b = RLNFe.addBand(BandKind::Title, fim + 2, QStringLiteral("rlbTransp"));
    b.autoGrow = false;
    b.add(Quadro({0, 0, kQ, fim}, QStringLiteral("rliTransp")));
    // The strip's line grows with further volumes like the dividers below.
    b.add(Linha(32, 0, 32, fim, QStringLiteral("rliTranspVolFaixa")));
    // The strip is built by hand because TituloGirado() would name its line rllTranspFaixa,
    // outside the rliTranspVol names that the growing lines share. Box and angle are the same as
    // there.
    for (const auto& [nome, x, t] : {std::tuple{QStringLiteral("rllTransp"), 6.0, QStringLiteral("TRANSPORTADOR")},
                                     std::tuple{QStringLiteral("rllTransp2"), 19.0, QStringLiteral("VOL. TRANSP.")}}) {
        qvreport::ReportItem i = Texto(nome, {x, 1, 12, fim - 3}, t, 8, true, kCentro, 1);
        i.angle = 90;
        b.add(i);
    }
    b.add(Linha(32, r2, kQ, r2));
    b.add(Linha(32, r3, kQ, r3));
    for (qreal x : {616, 693})
        Vertical(b, x, r1, r2);
    // The divider at 500 comes in two pieces, this one for the upper rows and rliTranspVol2 for
    // the volumes, so the lower piece can be lengthened alone. The one at 807 is a single line
    // through all three rows.
    Vertical(b, 500, r1, r3);
    Vertical(b, 773, r1, r3);
    Vertical(b, 807, r1, fim, QStringLiteral("rliTransp614"));
    int divisor = 0;
    for (qreal x : {123, 290, 500, 615})
        Vertical(b, x, r3, fim, QStringLiteral("rliTranspVol%1").arg(divisor++));
    // Sixteen cells in reading order, 6, 4 and 6 to a row. In most of them value and caption start
    // at the same x, since the cells are too narrow for the usual 4 px indent.
    const Posicao posicoes[] = {{35, 39, 460},   {503, 503, 106}, {619, 619, 70},  {696, 696, 74},
                                {776, 776, 28},  {810, 810, 183}, {35, 39, 460},   {503, 503, 265},
                                {776, 776, 28},  {810, 810, 183}, {35, 39, 80},    {126, 126, 158},
                                {293, 293, 202}, {503, 503, 102}, {618, 618, 178}, {810, 810, 178}};
    CamposDoTransporte(b, kValorPaisagem, {r1, r2, r3}, h, posicoes);
}

// Two notices above the items, each in its own band so that they can be shown independently. Both
// are centred on the 998 px band: 349 + 300 / 2 and 249 + 500 / 2 both give 499.
void TfrlDANFeRLPaisagem::CriarAvisosPaisagem()
{
    Band& c = RLNFe.addBand(BandKind::ColumnHeader, 30, QStringLiteral("rlbCanceladaDenegada"));
    c.visible = false;
    c.autoGrow = false;
    FaixaBranca(c, QStringLiteral("RLLCanceladaDenegada"), {349, 3, 300, 22}, 16);

    Band& a = RLNFe.addBand(BandKind::ColumnHeader, 28, QStringLiteral("rlbAvisoContingencia"));
    a.visible = false;
    a.autoGrow = false;
    // The contingency sentence needs more than the designed 136 px.
    FaixaBranca(a, QStringLiteral("rllAvisoContingencia"), {249, 0, 500, 15}, 13);
    a.add(Texto(QStringLiteral("rllContingencia"), {249, 16, 500, 11}, {}, 9, false, kCentro));
}

// Builds the heading of the item table. Its dividers stand at the same x as the lines of the item
// rows in CriarItensPaisagem(), and the two sets have to be changed together or the columns no
// longer line up.
void TfrlDANFeRLPaisagem::CriarCabecalhoItensPaisagem()
{
    Band& c = RLNFe.addBand(BandKind::ColumnHeader, 35, QStringLiteral("rlbCabecalhoItens"));
    c.autoGrow = false;
    c.add(Texto(QStringLiteral("lblDadosDoProduto"), {0, 0, kQ, 11}, QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"), 7,
                true, kEsq, 30));
    c.add(Fundo({0, 14, kQ, 20}, kCinza, QStringLiteral("rliCinzaItens")));
    c.add(Quadro({0, 13, kQ, 22}, QStringLiteral("rliBordaItens")));
    // Captions of the first panel (x 0, 363 wide) and of the second (x 364).
    c.add(Memo(QStringLiteral("rlmCodProd"), {2, 18, 51, 14}, QStringLiteral("CÓDIGO DO PROD. / SERV."), 7, false,
               kCentro, 10));
    c.add(Texto(QStringLiteral("lblEAN"), {56, 22, 70, 9}, QStringLiteral("EAN"), 7, false, kCentro, 10));
    c.add(Memo(QStringLiteral("rlmDescricaoProduto"), {128, 18, 232, 14},
               QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), 7, false, kCentro, 10));
    c.add(Linha(54, 13, 54, 35, QStringLiteral("div_txtEAN")));
    c.add(Linha(126, 13, 126, 35, QStringLiteral("div_rlmDescricao")));
    struct Coluna {
        const char* celula;
        qreal x, largura;
        const char* superior;
        const char* inferior;
    };
    // Positions count from the second panel's left edge; the last column ends at 364 + 607 + 26 =
    // 997, the frame's edge. The CST column has no caption here, but its sup_ and inf_ items are
    // still created, so a text can be set by name later.
    const Coluna colunas[] = {
        {"txtNCM", 0, 44, "", "NCM / SH"},
        {"txtCST", 45, 25, "", ""},
        {"txtCFOP", 71, 23, "", "CFOP"},
        {"txtUnidade", 95, 28, "", "UNID."},
        {"txtQuantidade", 124, 55, "", "QUANTIDADE"},
        {"txtValorUnitario", 180, 63, "VALOR", "UNITÁRIO"},
        {"txtValorTotal", 244, 47, "VALOR", "TOTAL"},
        {"txtValorDesconto", 292, 56, "VALOR", "DESCONTO"},
        {"txtBaseICMS", 349, 58, "BASE", "CÁLC. ICMS"},
        {"txtValorICMS", 408, 39, "VALOR", "I.C.M.S."},
        {"txtBaseICMSST", 448, 51, "BASE CALC", "ICMS S.T."},
        {"txtValorICMSST", 500, 41, "VALOR", "ICMS S.T."},
        {"txtValorIPI", 542, 39, "VALOR", "I.P.I."},
        {"txtAliqICMS", 581, 26, "", "ICMS"},
        {"txtAliqIPI", 607, 26, "", "IPI"},
    };
    const qreal painel = 364;
    for (const Coluna& col : colunas) {
        const QString celula = QLatin1String(col.celula);
        // The divider between the two rates starts at y 24 and not at 13, because the ALÍQUOTAS
        // caption spans both columns above it.
        c.add(Linha(painel + col.x, col.x == 607 ? 24 : 13, painel + col.x, 35, QStringLiteral("div_") + celula));
        const QRectF caixa(painel + col.x + 1, 0, col.largura, 9);
        // With an upper line the lower caption goes to y 24, just under the 9 px line at 15.
        // Without one it goes to 20, the middle of the 13 to 35 frame.
        const bool duas = *col.superior != '\0';
        c.add(Texto(QStringLiteral("sup_") + celula, caixa.translated(0, 15), QString::fromUtf8(col.superior), 7, false,
                    kCentro, 10));
        c.add(Texto(QStringLiteral("inf_") + celula, caixa.translated(0, duas ? 24 : 20),
                    QString::fromUtf8(col.inferior), 7, false, kCentro, 10));
    }
    c.add(Texto(QStringLiteral("lblAliquotas"), {painel + 582, 14, 50, 9}, QStringLiteral("ALÍQUOTAS"), 7, false,
                kCentro, 10));
    c.add(Linha(painel + 581, 24, painel + 633, 24, QStringLiteral("lin_aliquotas")));
    // As captions without an upper line these two were placed at y 20, where they would cross the
    // line at 24, so they move below it.
    for (const char* celula : {"inf_txtAliqICMS", "inf_txtAliqIPI"})
        c.item(QLatin1String(celula)).rect.moveTop(25);
    c.item(QStringLiteral("lblDadosDoProduto")).font.family = QStringLiteral("Arial");
    // The hidden measuring memo of the additional information.
    qvreport::ReportItem medida =
        Memo(QStringLiteral("rlmDadosAdicionaisAuxiliar"), {39, 0, 683, 1}, {}, 8, false, kEsq, 20);
    // The memo has the same 683 px width as the information box in CriarDadosAdicionaisPaisagem().
    // Text measured here breaks into lines as it will there only while both widths agree.
    medida.visible = false;
    c.add(medida);
}

// Builds the rows as a sub-detail with two bands: the item itself and, hidden at first, its
// additional information. Automatic growth is off in both, so a taller row needs the band, its
// cells and its lines changed together in code.
void TfrlDANFeRLPaisagem::CriarItensPaisagem()
{
    qvreport::SubDetail& sub = RLNFe.addSubDetail(QStringLiteral("subItens"));
    Band& r = sub.addBand(BandKind::Detail, 11, QStringLiteral("rlbItens"));
    r.autoGrow = false;
    // The highlight is one hidden fill for each panel. Its colour is taken while the band is
    // built, so fpCorDestaqueProdutos has to be set before this runs.
    for (const auto& [nome, x, w] :
         {std::tuple{QStringLiteral("pnlItens"), 0.0, 363.0}, std::tuple{QStringLiteral("pnlItens1"), 364.0, 634.0}}) {
        qvreport::ReportItem fundo = Fundo({x, 0, w, 11}, fpCorDestaqueProdutos, nome);
        fundo.visible = false;
        r.add(fundo);
    }
    // The border names recur in the second band below. Items are looked up within a band, so the
    // names need to be unique only there.
    r.add(Linha(0, 0, 0, 11, QStringLiteral("lin_esquerda")));
    r.add(Linha(996, 0, 996, 11, QStringLiteral("lin_direita")));
    r.add(Linha(0, 11, kQ, 11, QStringLiteral("lin_base")));
    struct Celula {
        const char* nome;
        qreal x, largura;
        Qt::Alignment alinhamento;
    };
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignTop;
    // Here the x values include the panel's 364 px offset, and each cell stops short of the next
    // line: the quantity ends at 364 + 128 + 51 = 364 + 179, before the line at 364 + 180.
    const Celula celulas[] = {
        {"txtCodigo", 2, 51, kEsq},
        {"txtEAN", 55, 70, kEsq},
        {"rlmDescricao", 128, 232, kEsq},
        {"txtNCM", 364 + 0, 42, kCentro},
        {"txtCST", 364 + 48, 22, kCentro},
        {"txtCFOP", 364 + 72, 22, kCentro},
        {"txtUnidade", 364 + 97, 25, kCentro},
        {"txtQuantidade", 364 + 128, 51, dir},
        {"txtValorUnitario", 364 + 182, 62, dir},
        {"txtValorTotal", 364 + 247, 43, dir},
        {"txtValorDesconto", 364 + 295, 53, dir},
        {"txtBaseICMS", 364 + 351, 56, dir},
        {"txtValorICMS", 364 + 409, 38, dir},
        {"txtBaseICMSST", 364 + 449, 50, dir},
        {"txtValorICMSST", 364 + 501, 40, dir},
        {"txtValorIPI", 364 + 543, 38, dir},
        {"txtAliqICMS", 364 + 582, 24, dir},
        {"txtAliqIPI", 364 + 608, 24, dir},
    };
    // Positions and names are paired by index. There are 17 lines for 18 cells, as the first cell
    // has lin_esquerda at its left. A new column needs an entry in both arrays and a higher loop
    // limit.
    const qreal linhas[] = {54,        126,       364,       364 + 45,  364 + 71,  364 + 95,
                            364 + 124, 364 + 180, 364 + 244, 364 + 292, 364 + 349, 364 + 408,
                            364 + 448, 364 + 500, 364 + 542, 364 + 581, 364 + 607};
    const char* nomesLinhas[] = {
        "lin_txtEAN",      "lin_rlmDescricao",  "lin_txtNCM",           "lin_txtCST",         "lin_txtCFOP",
        "lin_txtUnidade",  "lin_txtQuantidade", "lin_txtValorUnitario", "lin_txtValorTotal",  "lin_txtValorDesconto",
        "lin_txtBaseICMS", "lin_txtValorICMS",  "lin_txtBaseICMSST",    "lin_txtValorICMSST", "lin_txtValorIPI",
        "lin_txtAliqICMS", "lin_txtAliqIPI"};
    for (int i = 0; i < 17; ++i)
        r.add(Linha(linhas[i], 0, linhas[i], 11, QLatin1String(nomesLinhas[i])));
    for (const Celula& c : celulas) {
        qvreport::ReportItem celula =
            Texto(QLatin1String(c.nome), {c.x, 0, c.largura, 11}, {}, 8, false, c.alinhamento, 705);
        celula.font.family = QStringLiteral("Arial");
        // The description alone becomes a memo, so that a long name can take several lines; the
        // other cells remain single-line texts.
        if (QLatin1String(c.nome) == QLatin1String("rlmDescricao"))
            celula.kind = qvreport::ItemKind::Memo;
        r.add(celula);
    }
    Band& inf = sub.addBand(BandKind::Detail, 15, QStringLiteral("RLBandInfAd"));
    inf.autoGrow = false;
    inf.visible = false;
    qvreport::ReportItem memo = Memo(QStringLiteral("RLMemoInfAd"), {4, 1, 990, 12}, {}, 8, false, kEsq, 705);
    memo.font.family = QStringLiteral("Arial");
    inf.add(memo);
    inf.add(Linha(0, 0, 0, 15, QStringLiteral("lin_esquerda")));
    inf.add(Linha(996, 0, 996, 15, QStringLiteral("lin_direita")));
    inf.add(Linha(0, 15, kQ, 15, QStringLiteral("lin_base")));
    // The handler holds this object's address, so the object must stay alive and in place for as
    // long as the report can call it. The index is passed on unchanged.
    sub.onDataRecord = [this](int indice) { return PreencherItemPaisagem(indice); };
}

// The band comes from the shared Continuacao(), and only the measurements for the wide sheet are
// given here.
void TfrlDANFeRLPaisagem::CriarContinuacaoPaisagem() { Continuacao(RLNFe, 35, 996, 34, 980); }

// Builds the service tax block, hidden until a later step shows it. The four cells start 3 px
// after the strip and the dividers at 273, 514 and 756.
void TfrlDANFeRLPaisagem::CriarISSQNPaisagem()
{
    Band& b = RLNFe.addBand(BandKind::PageFooter, 29, QStringLiteral("rlbISSQN"));
    b.autoGrow = false;
    b.visible = false;
    b.add(Quadro({0, 0, kQ, 27}));
    TituloGirado(b, QStringLiteral("rllISSQN"), 0, 27, QStringLiteral("ISSQN"), {}, 7);
    for (qreal x : {273, 514, 756})
        Vertical(b, x, 0, 27);
    Legenda(b, {}, 35, 3, QStringLiteral("INSCRIÇÃO MUNICIPAL"));
    Legenda(b, {}, 276, 3, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"));
    Legenda(b, {}, 517, 3, QStringLiteral("BASE DE CÁLCULO DO ISSQN"));
    Legenda(b, {}, 759, 3, QStringLiteral("VALOR DO ISSQN"));
    // The registration is left-aligned and the three amounts right-aligned, each ending about 10
    // px before the next line: 279 + 226 = 505 against 514.
    const auto valor = [&](const QString& nome, qreal x, qreal w, Qt::Alignment al) {
        b.add(Texto(nome, {x, 11, w, 15}, {}, 12, true, al | Qt::AlignTop, 70));
    };
    valor(QStringLiteral("rllISSQNInscricao"), 39, 226, Qt::AlignLeft);
    valor(QStringLiteral("rllISSQNValorServicos"), 279, 226, Qt::AlignRight);
    valor(QStringLiteral("rllISSQNBaseCalculo"), 521, 224, Qt::AlignRight);
    valor(QStringLiteral("rllISSQNValorISSQN"), 763, 222, Qt::AlignRight);
}

void TfrlDANFeRLPaisagem::CriarDadosAdicionaisPaisagem()
{
    Band& b = RLNFe.addBand(BandKind::PageFooter, 128, QStringLiteral("rlbDadosAdicionais"));
    b.autoGrow = false;
    // The frame covers y 4 to 116 of a 128 px band. The rest holds the two small lines at 117,
    // which print below the frame.
    b.add(Quadro({0, 4, kQ, 112}, QStringLiteral("rliDadosAdicionais")));
    TituloGirado(b, QStringLiteral("rllDadosAdicionais"), 4, 112, QStringLiteral("DADOS"),
                 QStringLiteral("ADICIONAIS"));
    b.add(Linha(724, 4, 724, 116, QStringLiteral("rliDadosAdicionais1")));
    Legenda(b, {}, 35, 7, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
    Legenda(b, {}, 727, 7, QStringLiteral("RESERVADO AO FISCO"));
    // The two text boxes lie on either side of the divider at 724, the first ending at 722 and the
    // second starting at 731. Both end at y 110, 6 px above the frame's lower edge.
    ConteudoDosDadosAdicionais(b, {39, 18, 683, 92}, {731, 18, 262, 92}, {0, 51, kQ, 24}, {3, 117, 500, 10},
                               {494, 117, 500, 10});
}

// Lays out the stub with the note's data and returns its finished pages. It needs fpDANFe and
// fpNFe set, since both are dereferenced at once, and FCanhotoAEsquerda decided, since each x
// depends on the side.
qvreport::PageDocument TfrlDANFeRLPaisagem::CanhotoEDivisao()
{
    const TQvNFeDANFeRL& d = *fpDANFe;
    const TNFe& n = *fpNFe;
    qvreport::Report r;
    // The sheet is just the stub and the cut strip, 57 + 16 = 73 px wide, and 1 px higher than its
    // only band.
    r.paperMm = QSizeF(qvreport::pxToMm(kLiberada), qvreport::pxToMm(741));
    r.defaultFont = RLNFe.defaultFont;
    const bool esquerda = FCanhotoAEsquerda;
    // At the left the stub takes x 0 to 57 and the dotted line stands at 65. At the right the cut
    // strip comes first, with the line at 8, and the stub takes 16 to 73.
    const qreal xCanhoto = esquerda ? 0 : kLarguraDivisao;
    const qreal xCorte = esquerda ? kLarguraCanhoto : 0;
    Band& b = r.addBand(BandKind::Detail, 740, QStringLiteral("pnlCanhoto"));
    b.autoGrow = false;
    qvreport::ReportItem corte = Linha(xCorte + 8, 0, xCorte + 8, 740, QStringLiteral("rliDivisao"));
    corte.penStyle = Qt::DotLine;
    b.add(corte);
    b.add(Quadro({xCanhoto, 0, kLarguraCanhoto, 740}, QStringLiteral("rliCanhoto")));
    b.add(Linha(xCanhoto, 138, xCanhoto + kLarguraCanhoto, 138, QStringLiteral("rliCanhoto1")));
    // The vertical line leaves room for the summary when it shows.
    const bool resumo = d.ExibeResumoCanhoto && !d.FormularioContinuo();
    // The receipt sentence is 10 px wide from x 2 and ends at 12, so 15 is enough for it alone.
    // The summary takes 13 to 24, which moves the line to 25.
    const qreal xLinha = xCanhoto + (resumo ? 25 : 15);
    b.add(Linha(xLinha, 138, xLinha, 740, QStringLiteral("rliCanhoto2")));
    b.add(Linha(xLinha, 617, xCanhoto + kLarguraCanhoto, 617, QStringLiteral("rliCanhoto3")));
    // Here x counts from the stub's edge, so callers need not know the side. The box is px + 3
    // wide, and comprimento is its height, along which the turned text runs. The three texts at
    // the top thus take 4 to 20, 22 to 38 and 38 to 54 of the 57 px.
    const auto girado = [&](const QString& nome, qreal x, qreal y, qreal comprimento, const QString& t, qreal px,
                            bool negrito = false, Qt::Alignment al = Qt::AlignHCenter) {
        qvreport::ReportItem i =
            Texto(nome, {xCanhoto + x, y, px + 3, comprimento}, t, px, negrito, al | Qt::AlignTop, 1);
        i.angle = 90;
        b.add(i);
    };
    std::string numero = "Nº " + NumeroDaNota();
    girado(QStringLiteral("rllNFe"), 4, 4, 130, QStringLiteral("NF-e"), 13);
    girado(QStringLiteral("rllNumNF0"), 22, 4, 130, Q(numero), 13, true);
    girado(QStringLiteral("rllSERIE0"), 38, 4, 130, Q("SÉRIE " + std::to_string(n.Ide.serie)), 13);
    // A sentence already set is kept. The default is stored in the member with its %s, and the
    // emitter's name is put in only when the text is printed below.
    if (FRecebemoDe.empty())
        FRecebemoDe = "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
    girado(QStringLiteral("rllRecebemosDe"), 2, 142, 594, Q(ReplaceAll(FRecebemoDe, "%s", n.Emit.xNome)), 7, false,
           Qt::AlignLeft);
    if (resumo) {
        // A configured text replaces the whole summary and is printed as it stands, without
        // placeholders. Otherwise issue date, recipient and total are joined from the note.
        const std::string texto = !d.TextoResumoCanhoto.empty()
                                      ? d.TextoResumoCanhoto
                                      : "EMISSÃO: " + TextoDataBr(HoraComoNaNota(d.QvNFe(), n, n.Ide.dEmi, "dhEmi"))
                                            + "  -  DEST. / REM.: " + n.Dest.xNome + "  -  VALOR TOTAL: R$ "
                                            + TextoValorBr(n.Total.ICMSTot.vNF.toDouble());
        girado(QStringLiteral("rllResumo"), 13, 142, 594, Q(texto), 8, false, Qt::AlignLeft);
    }
    // girado() adds the stub's offset again, so it is taken off here. With the stub at the right
    // and the summary shown, 41 - 16 + 3 gives 28, which prints at x 44, 3 px after the line.
    const qreal xLegenda = xLinha - xCanhoto + 3;
    girado(QStringLiteral("rllIdentificacao"), xLegenda, 142, 470,
           QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 7, false, Qt::AlignLeft);
    girado(QStringLiteral("rllDataRecebimento"), xLegenda, 621, 115, QStringLiteral("DATA DE RECEBIMENTO"), 7, false,
           Qt::AlignLeft);
    // Has to come after the last item is added, because it sets the family on the items present at
    // that moment; later ones would keep the default font.
    for (qvreport::ReportItem& i : b.items)
        i.font.family = formularios::NomeDaFamilia(d.Fonte().Nome);
    return qvreport::ReportLayout::run(r);
}

} // namespace qvfiscal

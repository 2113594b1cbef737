// The bands of the portrait DANFE as designed, with the row height of the
// boxed blocks (AltLinhaComun) applied: captions 1 px below a row's top line,
// values bottom-aligned on its bottom line.
#include "fiscal/printouts/BlocosDANFe.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"

namespace qvfiscal {

using namespace relatorio;
using namespace relatorio::danfe;
using qvreport::Band;
using qvreport::BandKind;

namespace {

// CriarLocal and CriarISSQN pass the same 11 and 703 directly to Texto instead of using this
// constant, so a change to the look of the values has to be repeated there.
constexpr EstiloDoValor kValor{11, 703};

// topo is the y of the row's upper line and h the row height, not the height of the text, so
// callers pass the same r1 or r2 they drew the line with and the value follows the row when h
// changes.
void Valor(Band& b, const QString& nome, qreal x, qreal topo, qreal largura, int h,
           Qt::Alignment horizontal = Qt::AlignLeft)
{
    danfe::Valor(b, kValor, nome, x, topo, largura, h, horizontal);
}

// The title is 11 px high, which is why blocks that put it at y 0 start their first row or frame
// at 11 or a little below. The two page footers put it at 8 and their frame at 20.
void TituloDoBloco(Band& b, const QString& nome, qreal y, const QString& texto)
{
    b.add(Texto(nome, {0, y, 740, 11}, texto, 8, true, kEsq, 30));
}

void Horizontal(Band& b, qreal y, qreal x1 = 0, qreal x2 = 740) { b.add(Linha(x1, y, x2, y)); }

// A title band of three boxed rows (tops of the rows and the frame's bottom)
// named rlb<nome>, with its title rll<nome> and frame rli<nome>.
Band& BlocoDeTresLinhas(qvreport::Report& r, const QString& nome, const QString& titulo, const qreal (&y)[4])
{
    // y holds absolute positions inside the band, in ascending order, and y[3] is the bottom of
    // the frame, so the band ends 2 px below it. "Destinatario" gives rlbDestinatario,
    // rllDestinatario and rliDestinatario, the names later lookups need.
    Band& b = r.addBand(BandKind::Title, y[3] + 2, QStringLiteral("rlb") + nome);
    b.autoGrow = false;
    TituloDoBloco(b, QStringLiteral("rll") + nome, 0, titulo);
    b.add(Quadro({0, y[0], 740, y[3] - y[0]}, QStringLiteral("rli") + nome));
    // Only the two inner lines are drawn here. The lines at y[0] and y[3] are the top and bottom
    // edges of the frame.
    Horizontal(b, y[1]);
    Horizontal(b, y[2]);
    return b;
}

} // namespace

// Read while the bands are being created, so fpDANFe must be set by then and AltLinhaComun must
// already have its final value. The Criar methods turn it into fixed coordinates, and a later
// change would not move them.
int TfrlDANFeRLRetrato::AltLinha() const { return fpDANFe->AltLinhaComun; }

// Creates two alternative stubs and the cut line as three separate page header bands. Both stubs
// carry the same facts under different item names (rllNumNF0 and rllNumNFBarra, for instance), so
// a new field has to be added and filled in each. The standard stub starts visible and the bar
// stub hidden.
void TfrlDANFeRLRetrato::CriarCanhotos()
{
    // Standard stub; the summary line and the captions move by the summary.
    Band& p = RLNFe.addBand(BandKind::PageHeader, 57, QStringLiteral("rlbReciboHeader"));
    p.add(Quadro({0, 0, 740, 57}, QStringLiteral("rliCanhoto")));
    // Ends at 603, one pixel past the divider at 602, so the two lines meet and the number box to
    // the right stays undivided over the full 57 px.
    p.add(Linha(0, 25, 603, 25, QStringLiteral("rliCanhoto1")));
    p.add(Linha(102, 25, 102, 57, QStringLiteral("rliCanhoto2")));
    p.add(Linha(602, 0, 602, 57, QStringLiteral("rliCanhoto3")));
    // This text is a template: FRecebemoDe keeps it with its "%s" so the sentence can be composed
    // from it. Any rewording has to retain the placeholder.
    p.add(Texto(QStringLiteral("rllRecebemosDe"), {4, 4, 596, 10},
                QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO"), 7,
                false, kEsq, 1));
    p.add(Texto(QStringLiteral("rllResumo"), {60, 14, 486, 11}, {}, 8, false, kCentro));
    Legenda(p, QStringLiteral("rllDataRecebimento"), 3, 28, QStringLiteral("DATA DE RECEBIMENTO"), 98);
    Legenda(p, QStringLiteral("rllIdentificacao"), 105, 28, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
            300);
    p.add(Texto(QStringLiteral("rllNFe"), {608, 2, 128, 18}, QStringLiteral("NF-e"), 15, false, kCentro));
    p.add(Texto(QStringLiteral("rllNumNF0"), {604, 20, 134, 16}, {}, 13, true, kCentro));
    p.add(Texto(QStringLiteral("rllSERIE0"), {604, 37, 134, 16}, {}, 13, false, kCentro));

    // Bar stub: sentence and summary as memo lines, the key as a barcode.
    Band& b = RLNFe.addBand(BandKind::PageHeader, 65, QStringLiteral("rlbReciboHeaderBarra"));
    // Hidden at first because the standard stub is the default. Showing this one without hiding
    // rlbReciboHeader would print two stubs.
    b.visible = false;
    b.add(Quadro({0, 0, 740, 65}, QStringLiteral("rliCanhotoBarra")));
    b.add(Memo(QStringLiteral("rlmRecebemosDe"), {3, 1, 417, 15}, {}, 7, false, kEsq, 1));
    b.add(Memo(QStringLiteral("rlmResumo"), {3, 16, 417, 15}, {}, 8));
    b.add(Linha(0, 20, 740, 20, QStringLiteral("rliCanhotoBarra1")));
    b.add(Linha(102, 20, 102, 65, QStringLiteral("rliCanhotoBarra2")));
    b.add(Linha(447, 0, 447, 65, QStringLiteral("rliCanhotoBarra3")));
    Legenda(b, QStringLiteral("rllDataRecebimentoBarra"), 3, 21, QStringLiteral("DATA DE RECEBIMENTO"), 98);
    Legenda(b, QStringLiteral("rllIdentificacaoBarra"), 109, 21,
            QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 330);
    b.add(Texto(QStringLiteral("rllNFeBarra"), {450, 1, 40, 18}, QStringLiteral("NF-e"), 15));
    b.add(Texto(QStringLiteral("rllNumNFBarra"), {490, 1, 110, 18}, {}, 15, true));
    b.add(Texto(QStringLiteral("rllSerieBarra"), {600, 1, 138, 18}, {}, 15));
    b.add(CodigoBarras(QStringLiteral("rlbCodigoBarrasCanhoto"), {454, 23, 122, 40}, {}));

    // The dotted line has a band of its own, so it belongs to neither stub and can be placed or
    // hidden independently of the one in use.
    Band& corte = RLNFe.addBand(BandKind::PageHeader, 16, QStringLiteral("rlbDivisaoRecibo"));
    qvreport::ReportItem pontilhado = Linha(0, 6, 740, 6, QStringLiteral("rliDivisao"));
    pontilhado.penStyle = Qt::DotLine;
    corte.add(pontilhado);
}

void TfrlDANFeRLRetrato::CriarEmitente()
{
    const int h = AltLinha();
    // The boxes take 117 px and the two rows 2 * h + 1, but the rows start at 116 so that they
    // share a line with the boxes. For h = 30 the row frame runs from 116 to 177 in a band of 180,
    // which leaves 3 px before the next band.
    Band& b = RLNFe.addBand(BandKind::PageHeader, 2 * h + 1 + 117 + 2, QStringLiteral("rlbEmitente"));
    b.autoGrow = false;
    b.add(Quadro({0, 0, 273, 117}, QStringLiteral("rliEmitente")));
    Legenda(b, QStringLiteral("rllEmitente"), 3, 3, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"));
    b.add(Memo(QStringLiteral("rlmEmitente"), {8, 18, 258, 32}, {}, 11, true, kCentro, 4));
    // The logo ends at x 75 and the address memo starts at 81, so the two share the lower part of
    // the issuer box. Widening the logo means moving or hiding the address.
    qvreport::ReportItem logo = Imagem(QStringLiteral("rliLogo"), {8, 48, 67, 63});
    b.add(logo);
    b.add(Memo(QStringLiteral("rlmEndereco"), {81, 50, 185, 52}, {}, 9, true));

    // The middle box has no frame of its own. This line closes its top between the issuer frame,
    // which ends at 273, and the key frame, which starts at 429. Those two frames give the sides
    // and the top edge of rliNatOpe gives the bottom.
    b.add(Linha(272, 0, 430, 0, QStringLiteral("rliDANFE")));
    b.add(Texto(QStringLiteral("rllDANFE"), {276, 6, 150, 22}, QStringLiteral("DANFE"), 19, true, kCentro));
    b.add(Texto(QStringLiteral("rllDocumento1"), {276, 28, 150, 11}, QStringLiteral("DOCUMENTO AUXILIAR DA"), 9, true,
                kCentro));
    b.add(Texto(QStringLiteral("rllDocumento2"), {276, 40, 150, 11}, QStringLiteral("NOTA FISCAL ELETRÔNICA"), 9, true,
                kCentro));
    b.add(Texto(QStringLiteral("rllTipoEntrada"), {292, 55, 80, 13}, QStringLiteral("0 - ENTRADA"), 11));
    b.add(Texto(QStringLiteral("rllTipoSaida"), {292, 67, 80, 13}, QStringLiteral("1 - SAÍDA"), 11));
    b.add(Quadro({378, 54, 25, 25}, QStringLiteral("rliEntradaSaida")));
    b.add(Texto(QStringLiteral("rllEntradaSaida"), {381, 57, 20, 20}, {}, 16, true, Qt::AlignCenter));
    b.add(Texto(QStringLiteral("rllNumNF1"), {276, 82, 100, 16}, {}, 13, true));
    // The page number is right-aligned and ends at x 402, exactly where rllLastPage begins, so the
    // two items read as one text however many digits the page number has.
    b.add(Texto(QStringLiteral("rllPageNumber"), {368, 82, 34, 18}, {}, 15, false, Qt::AlignRight | Qt::AlignTop));
    b.add(Texto(QStringLiteral("rllLastPage"), {402, 82, 26, 18}, {}, 15));
    b.add(Texto(QStringLiteral("rllSERIE1"), {318, 98, 68, 16}, {}, 13, false, kCentro));

    b.add(Quadro({429, 0, 311, 117}, QStringLiteral("rliChave")));
    b.add(Linha(429, 48, 740, 48, QStringLiteral("rliChave1")));
    b.add(Linha(429, 78, 740, 78, QStringLiteral("rliChave2")));
    // The status text is drawn before, so behind, the key barcode.
    qvreport::ReportItem motivo = Texto(QStringLiteral("rllXmotivo"), {436, 14, 298, 24}, {}, 19, true, kCentro);
    motivo.color = Qt::red;
    b.add(motivo);
    b.add(CodigoBarras(QStringLiteral("rlbCodigoBarras"), {436, 5, 296, 40}, {}));
    Legenda(b, QStringLiteral("rllChaveAcesso"), 432, 51, QStringLiteral("CHAVE DE ACESSO"));
    b.add(Texto(QStringLiteral("rllChave"), {436, 61, 300, 14}, {}, 11, true, kCentro));
    b.add(Texto(QStringLiteral("rllDadosVariaveis1a"), {436, 80, 300, 11},
                QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"), 9, false, kCentro, 704));
    b.add(Texto(QStringLiteral("rllDadosVariaveis1b"), {436, 91, 300, 11}, Q(kPortalNacionalNFe), 9, false, kCentro,
                704));
    b.add(Texto(QStringLiteral("rllDadosVariaveis1c"), {436, 103, 300, 11},
                QStringLiteral("ou no site da Sefaz Autorizadora"), 9, false, kCentro, 704));
    // This barcode occupies y 81 to 114, the same space as the three rllDadosVariaveis1 lines, so
    // it starts hidden. Whoever shows it has to hide those lines, or they print over each other.
    qvreport::ReportItem fs = CodigoBarras(QStringLiteral("rlbCodigoBarrasFS"), {512, 81, 144, 33}, {});
    fs.visible = false;
    b.add(fs);

    // Two rows of data under the boxes.
    const qreal r1 = 116, r2 = 116 + h;
    b.add(Quadro({0, r1, 740, qreal(2 * h + 1)}, QStringLiteral("rliNatOpe")));
    b.add(Linha(0, r2, 740, r2, QStringLiteral("rliNatOpe1")));
    Vertical(b, 429, r1, r2);
    Legenda(b, QStringLiteral("rllNatOpe"), 3, r1 + 1, QStringLiteral("NATUREZA DE OPERAÇÃO"));
    Valor(b, QStringLiteral("rllNatOperacao"), 7, r1, 410, h);
    Legenda(b, QStringLiteral("rllDadosVariaveis3_Descricao"), 432, r1 + 1,
            QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 300);
    Valor(b, QStringLiteral("rllDadosVariaveis3"), 436, r1, 300, h);
    // The extra pixel takes the dividers down to the bottom edge of the frame: r2 + h + 1 equals
    // r1 + 2 * h + 1.
    Vertical(b, 247, r2, r2 + h + 1);
    Vertical(b, 493, r2, r2 + h + 1);
    Legenda(b, QStringLiteral("rllIE"), 3, r2 + 1, QStringLiteral("INSCRIÇÃO ESTADUAL"));
    Valor(b, QStringLiteral("rllInscricaoEstadual"), 7, r2, 234, h);
    Legenda(b, QStringLiteral("rllIEST"), 250, r2 + 1, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), 240);
    Valor(b, QStringLiteral("rllInscrEstSubst"), 254, r2, 233, h);
    Legenda(b, QStringLiteral("rllCNPJCaption"), 496, r2 + 1, QStringLiteral("CNPJ / CPF"));
    Valor(b, QStringLiteral("rllCNPJ"), 499, r2, 223, h);
}

// The first and last rows are one pixel taller than h. With h = 30 the tops are 11, 42 and 72, the
// frame ends at 103 and the band is 105 high. CriarTransporte spaces its rows differently, so the
// two sets of tops are not interchangeable.
void TfrlDANFeRLRetrato::CriarDestinatario()
{
    const int h = AltLinha();
    const qreal r1 = 11, r2 = 12 + h, r3 = 12 + 2 * h, fim = 13 + 3 * h;
    Band& b = BlocoDeTresLinhas(RLNFe, QStringLiteral("Destinatario"), QStringLiteral("DESTINATÁRIO / REMETENTE"),
                                {r1, r2, r3, fim});
    Vertical(b, 647, r1, fim);
    Vertical(b, 522, r1, r2);
    for (qreal x : {410, 522, 574})
        Vertical(b, x, r2, r3);
    for (qreal x : {316, 473, 522})
        Vertical(b, x, r3, fim);
    // Each entry gives the x of the caption, the x of the value and the value's width, row by row:
    // three cells, then four, then five. Entries carry no names, so their order is what ties them
    // to the fields. {319, 323, 146} sits between the dividers at 316 and 473, its value ending at
    // 469.
    const Posicao posicoes[] = {{3, 7, 510},     {525, 523, 125}, {650, 654, 83},  {3, 7, 400},
                                {413, 417, 152}, {577, 575, 73},  {650, 654, 83},  {3, 7, 298},
                                {319, 323, 146}, {476, 480, 40},  {525, 529, 116}, {650, 654, 83}};
    CamposDoDestinatario(b, kValor, {r1, r2, r3}, h, posicoes);
}

// Pick-up (deslocamento 0) and delivery (1) places: the delivery block sits
// one pixel lower and further right.
void TfrlDANFeRLRetrato::CriarLocal(const QString& banda, const QString& titulo, int deslocamento)
{
    // Kept as qreal because a non-constant int inside the braces below would be a narrowing error.
    // The offset does not move everything: the line at 46 and the y of the values stay put, so
    // with 1 the first row loses a pixel and the second gains one.
    const qreal d = deslocamento;
    // The heights in this block are fixed and do not follow AltLinhaComun, unlike those of the
    // recipient block.
    Band& b = RLNFe.addBand(BandKind::Title, 112, banda);
    b.autoGrow = false;
    b.visible = false;
    TituloDoBloco(b, banda + QStringLiteral("Titulo"), 0, titulo);
    b.add(Quadro({1 - d, 15 + d, 740, 90}));
    Horizontal(b, 46);
    Horizontal(b, 76 + d);
    Vertical(b, 523, 15 + d, 46);
    Vertical(b, 480, 46, 76 + d);
    Vertical(b, 610, 76 + d, 105 + d);
    Vertical(b, 647, 15 + d, 105 + d);
    // Item names are prefixed with the band's name because both places are built by this one
    // method; the filling code must look up banda + "Nome" and so on. The text is top-aligned at a
    // fixed y, not bottom-aligned on a row line as Valor does.
    const auto valor = [&](const QString& nome, qreal x, qreal y, qreal w, Qt::Alignment al = Qt::AlignLeft) {
        b.add(Texto(banda + nome, {x, y, w, 14}, {}, 11, true, al | Qt::AlignTop, 703));
    };
    Legenda(b, {}, 3, 16 + d, QStringLiteral("NOME / RAZÃO SOCIAL"));
    Legenda(b, {}, 526 + d, 16 + d, QStringLiteral("CNPJ / CPF"));
    Legenda(b, {}, 650, 16 + d, QStringLiteral("INSCRIÇÃO ESTADUAL"));
    valor(QStringLiteral("Nome"), 7, 27, 513 + d);
    // The width shrinks by what the x gains, so the right end stays at 644 for both places, clear
    // of the divider at 647.
    valor(QStringLiteral("CNPJ"), 526 + d, 27, 118 - d, Qt::AlignHCenter);
    valor(QStringLiteral("IE"), 650, 27, 87);
    Legenda(b, {}, 3, 47, QStringLiteral("ENDEREÇO"));
    Legenda(b, {}, 482, 47, QStringLiteral("BAIRRO / DISTRITO"));
    Legenda(b, {}, 650, 47, QStringLiteral("CEP"));
    valor(QStringLiteral("Endereco"), 7, 58, 471);
    valor(QStringLiteral("Bairro"), 486, 58, 155);
    valor(QStringLiteral("CEP"), 650, 58, 87);
    Legenda(b, {}, 3, 77 + d, QStringLiteral("MUNICÍPIO"));
    Legenda(b, {}, 612, 77 + d, QStringLiteral("UF"));
    Legenda(b, {}, 650, 77 + d, QStringLiteral("TELEFONE / FAX"));
    valor(QStringLiteral("Cidade"), 7, 88, 603);
    valor(QStringLiteral("UF"), 617, 88, 31);
    valor(QStringLiteral("Fone"), 650, 88, 87);
}

void TfrlDANFeRLRetrato::CriarFatura()
{
    const int h = AltLinha();
    Band& b = RLNFe.addBand(BandKind::Title, 11 + h + 1 + 2, QStringLiteral("rlbFaturaReal"));
    b.autoGrow = false;
    TituloDoBloco(b, QStringLiteral("rllFaturaReal"), 0, QStringLiteral("FATURA"));
    // Added before the frame and the texts, because items are drawn in the order they are added
    // and a later background would cover them.
    b.add(Fundo({1, 13, 737, 8}, kCinza));
    b.add(Quadro({0, 11, 740, qreal(h + 1)}));
    Horizontal(b, 21);
    const qreal xs[] = {3, 180, 264, 398, 522, 740};
    // The values start at 22, below the caption strip, and get the rest of the row: 22 + (h - 11)
    // is h + 11, one pixel above the frame's bottom. With h = 30 that is 22 to 41. A row height of
    // 11 or less would leave them no room.
    CamposDaFatura(b, {xs, 12, 4, 22, qreal(h - 11), 9, false, 0});
}

void TfrlDANFeRLRetrato::CriarGrade(const QString& banda, const QString& titulo, bool pagamentos)
{
    Band& b = RLNFe.addBand(BandKind::Title, 44, banda);
    b.autoGrow = false;
    b.visible = false;
    TituloDoBloco(b, banda + QStringLiteral("Titulo"), 0, titulo);
    b.add(Fundo({1, 13, 737, 11}, kCinza));
    b.add(Quadro({0, 12, 740, 27}, banda + QStringLiteral("Quadro")));
    const qreal divisores[] = {qreal(pagamentos ? 189 : 185), qreal(pagamentos ? 372 : 370),
                               qreal(pagamentos ? 558 : 555)};
    // These dividers and the frame get names derived from the band, so the code that sizes the
    // grid for the cells used can find and stretch them together.
    for (int i = 0; i < 3; ++i)
        Vertical(b, divisores[i], 12, 39, banda + QStringLiteral("Divisor%1").arg(i));
    const qreal origens[] = {3, 188, 373, 558};
    const qreal descricoes[] = {5, 192, 377, 562};
    const qreal valores[] = {106, 289, 475, 656};
    // The closing 60 and 16 match what CelulasDeDuplicatas and CelulasDePagamentos return in this
    // class, but they are literals, so changing those methods does not change this call. At four
    // cells a row they make 15 rows of duplicates and 4 of payments.
    CelulasDaGrade(b, {4, origens, descricoes, valores, 14, 66, 67, 53, 122, 58, 100, 26, 13, 12, 60, 16}, pagamentos);
}

void TfrlDANFeRLRetrato::CriarImposto()
{
    const int h = AltLinha();
    const qreal r1 = 11, r2 = 11 + h;
    Band& b = RLNFe.addBand(BandKind::Title, 2 * h + 14, QStringLiteral("rlbImposto"));
    b.autoGrow = false;
    TituloDoBloco(b, QStringLiteral("rllImposto"), 0, QStringLiteral("CÁLCULO DO IMPOSTO"));
    // Width 165 and height h - 1 keep the grey inside the frame's right and bottom lines. It has
    // to be added before the frame and the fields to stay behind them.
    b.add(Fundo({574, r2, 165, qreal(h - 1)}, kCinza, QStringLiteral("rliTotalNota")));
    b.add(Quadro({0, r1, 740, qreal(2 * h + 1)}, QStringLiteral("rliImposto")));
    Horizontal(b, r2);
    // Row 1 is laid out from the right by PreencherImpostos.
    const qreal xs[] = {0, 112, 228, 344, 460, 573};
    // The xs positions serve the second row only and number six, like its captions; the two lists
    // have to stay the same length and in the same order.
    CamposDoImposto(b, kValor, r1, r2, h,
                    {110, 100,
                     QStringList{QStringLiteral("BASE DE CÁLCULO DO ICMS"), QStringLiteral("VALOR DO ICMS"),
                                 QStringLiteral("BASE CÁLC. ICMS SUBST."), QStringLiteral("VALOR DO ICMS SUBST."),
                                 QStringLiteral("VALOR DO FCP SUBST."), QStringLiteral("V. ICMS UF REMET."),
                                 QStringLiteral("V. FCP UF DEST."), QStringLiteral("VALOR APROX. DOS TRIBUTOS")},
                     573, 160, xs, 110,
                     QStringList{QStringLiteral("VALOR DO FRETE"), QStringLiteral("VALOR DO SEGURO"),
                                 QStringLiteral("DESCONTO"), QStringLiteral("OUTRAS DESP. ACESS."),
                                 QStringLiteral("VALOR DO IPI"), QStringLiteral("V. ICMS UF DEST.")}});
}

// Rows here are h, h and h + 1 high: with h = 30 the tops are 11, 41 and 71, the frame ends at 102
// and the band is 104 high.
void TfrlDANFeRLRetrato::CriarTransporte()
{
    const int h = AltLinha();
    const qreal r1 = 11, r2 = 11 + h, r3 = 11 + 2 * h, fim = 12 + 3 * h;
    Band& b = BlocoDeTresLinhas(RLNFe, QStringLiteral("Transp"),
                                QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"), {r1, r2, r3, fim});
    for (qreal x : {316, 424, 501})
        Vertical(b, x, r1, r2);
    Vertical(b, 581, r1, r3);
    Vertical(b, 614, r1, fim, QStringLiteral("rliTransp614"));
    Vertical(b, 380, r2, r3);
    int divisor = 0;
    // Numbered from left to right, giving rliTranspVol0 to rliTranspVol3. Inserting a divider in
    // the middle renames those after it, which affects any lookup by name.
    for (qreal x : {91, 226, 356, 487})
        Vertical(b, x, r3, fim, QStringLiteral("rliTranspVol%1").arg(divisor++));
    // Sixteen cells in row order, six, four and six, matching the dividers above. A divider added
    // or moved in one row needs the entries of that row adjusted too.
    const Posicao posicoes[] = {{3, 7, 306},     {319, 320, 98},  {427, 428, 66},  {504, 505, 70},
                                {584, 585, 25},  {618, 615, 124}, {3, 7, 370},     {383, 384, 192},
                                {584, 585, 25},  {618, 618, 116}, {3, 7, 79},      {94, 95, 124},
                                {229, 230, 120}, {359, 360, 118}, {490, 491, 114}, {618, 618, 114}};
    CamposDoTransporte(b, kValor, {r1, r2, r3}, h, posicoes);
}

void TfrlDANFeRLRetrato::CriarAvisos()
{
    Band& c = RLNFe.addBand(BandKind::ColumnHeader, 30, QStringLiteral("rlbCanceladaDenegada"));
    c.visible = false;
    c.autoGrow = false;
    FaixaBranca(c, QStringLiteral("RLLCanceladaDenegada"), {220, 3, 300, 22}, 16);

    Band& a = RLNFe.addBand(BandKind::ColumnHeader, 36, QStringLiteral("rlbAvisoContingencia"));
    a.visible = false;
    a.autoGrow = false;
    FaixaBranca(a, QStringLiteral("rllAvisoContingencia"), {0, 0, 740, 19}, 16);
    // The zeroed date and the empty reason are only a pattern, so the real text has to be set
    // before the band is made visible.
    a.add(Texto(QStringLiteral("rllContingencia"), {0, 22, 738, 12},
                QStringLiteral("Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: "), 8, false,
                kCentro));
}

// Starts hidden, since only some notes have this block. The four cells are equal, 740 / 4 = 185 px
// each, and the height is fixed whatever AltLinhaComun is.
void TfrlDANFeRLRetrato::CriarISSQN()
{
    Band& b = RLNFe.addBand(BandKind::PageFooter, 52, QStringLiteral("rlbISSQN"));
    b.autoGrow = false;
    b.visible = false;
    TituloDoBloco(b, QStringLiteral("rllISSQN"), 8, QStringLiteral("CÁLCULO DO ISSQN"));
    b.add(Quadro({0, 20, 740, 31}));
    for (qreal x : {185, 370, 555})
        Vertical(b, x, 20, 51);
    Legenda(b, {}, 3, 23, QStringLiteral("INSCRIÇÃO MUNICIPAL"));
    Legenda(b, {}, 188, 23, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"));
    Legenda(b, {}, 373, 23, QStringLiteral("BASE DE CÁLCULO DO ISSQN"));
    Legenda(b, {}, 558, 23, QStringLiteral("VALOR DO ISSQN"));
    // Takes the full item name, unlike the helper in CriarLocal. The amounts are right-aligned and
    // end shortly before the next line: 196 + 170 = 366 against the divider at 370.
    const auto valor = [&](const QString& nome, qreal x, Qt::Alignment al) {
        b.add(Texto(nome, {x, 33, 170, 15}, {}, 11, true, al | Qt::AlignTop, 703));
    };
    valor(QStringLiteral("rllISSQNInscricao"), 7, Qt::AlignLeft);
    valor(QStringLiteral("rllISSQNValorServicos"), 196, Qt::AlignRight);
    valor(QStringLiteral("rllISSQNBaseCalculo"), 380, Qt::AlignRight);
    valor(QStringLiteral("rllISSQNValorISSQN"), 564, Qt::AlignRight);
}

void TfrlDANFeRLRetrato::CriarDadosAdicionais()
{
    Band& b = RLNFe.addBand(BandKind::PageFooter, 169, QStringLiteral("rlbDadosAdicionais"));
    b.autoGrow = false;
    TituloDoBloco(b, QStringLiteral("rllDadosAdicionais"), 8, QStringLiteral("DADOS ADICIONAIS"));
    // The frame ends at 156, just below the memos, which run from 34 to 154. Raising
    // kAlturaMemoDadosAdicionais therefore means raising this frame, the divider, the texts at 158
    // and the band's height as well.
    b.add(Quadro({0, 20, 740, 136}, QStringLiteral("rliDadosAdicionais")));
    b.add(Linha(468, 20, 468, 156, QStringLiteral("rliDadosAdicionais1")));
    Legenda(b, {}, 3, 23, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"));
    Legenda(b, {}, 471, 23, QStringLiteral("RESERVADO AO FISCO"));
    // The left memo is 458 px wide and ends at 466, before the divider at 468. The text split has
    // to measure with this memo's real width and height, or the footer would cut off lines that
    // the continuation does not repeat.
    ConteudoDosDadosAdicionais(b, {8, 34, 458, kAlturaMemoDadosAdicionais}, {475, 34, 261, kAlturaMemoDadosAdicionais},
                               {0, 73, 740, 24}, {0, 158, 400, 10}, {339, 158, 400, 10});
}

// The 739 is the same right edge that DireitaDoQuadro returns, but written as a literal, so a
// layout that overrides only that method does not change the band created here.
void TfrlDANFeRLRetrato::CriarContinuacao() { Continuacao(RLNFe, 41, 739, 38, 673); }

} // namespace qvfiscal

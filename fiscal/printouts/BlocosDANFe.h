#pragma once
// What the portrait and the landscape DANFE draw alike, with the geometry of
// each as parameters: captions and values of the boxed rows, the white-on-grey
// banners, the grids of instalments and payments, the tax rows, the memos of
// the additional information and the continuation band.
#include "fiscal/printouts/ItensDeRelatorio.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace qvfiscal::relatorio::danfe {

using qvreport::Band;

const QColor kCinza(0xDD, 0xDD, 0xDD);
// The banners' white letters need a darker grey than the shaded strips.
const QColor kCinzaFaixa(0x80, 0x80, 0x80);

// Captions (tag 10).
inline void Legenda(Band& b, const QString& nome, qreal x, qreal y, const QString& texto, qreal largura = 180)
{
    b.add(Texto(nome, {x, y, largura, 9}, texto, 7, false, kEsq, 10));
}

inline void Vertical(Band& b, qreal x, qreal y1, qreal y2, const QString& nome = {})
{
    b.add(Linha(x, y1, x, y2, nome));
}

// The size and font-rule tag of the values of the boxed rows.
struct EstiloDoValor {
    qreal px;
    int tag;
};

// A value on the row that starts at `topo`, bottom-aligned on its bottom line.
inline void Valor(Band& b, const EstiloDoValor& e, const QString& nome, qreal x, qreal topo, qreal largura, int h,
                  Qt::Alignment horizontal = Qt::AlignLeft)
{
    b.add(Texto(nome, {x, topo + 9, largura, qreal(h - 10)}, {}, e.px, true, horizontal | Qt::AlignBottom, e.tag));
}

// A caption and the value under it.
struct Campo {
    QString legenda;
    QString nome;
    qreal xLegenda, xValor, largura;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    qreal larguraLegenda = 180;
};

// A boxed row from `topo`: its captions, then its values.
inline void LinhaDeCampos(Band& b, const EstiloDoValor& e, qreal topo, int h, std::initializer_list<Campo> campos)
{
    for (const Campo& c : campos)
        Legenda(b, {}, c.xLegenda, topo + 1, c.legenda, c.larguraLegenda);
    for (const Campo& c : campos)
        Valor(b, e, c.nome, c.xValor, topo, c.largura, h, c.alinhamento);
}

// Where a field of a block stands: its caption, its value and the value's
// width.
struct Posicao {
    qreal xLegenda, xValor, largura;
};

// The three rows of the recipient's block, from the tops `r`.
inline void CamposDoDestinatario(Band& b, const EstiloDoValor& e, const qreal (&r)[3], int h, const Posicao (&p)[12])
{
    const auto campo = [&](int i, const QString& legenda, const QString& nome, Qt::Alignment al = Qt::AlignLeft) {
        return Campo{legenda, nome, p[i].xLegenda, p[i].xValor, p[i].largura, al, 180};
    };
    LinhaDeCampos(b, e, r[0], h,
                  {campo(0, QStringLiteral("NOME / RAZÃO SOCIAL"), QStringLiteral("rllDestNome")),
                   campo(1, QStringLiteral("CNPJ / CPF"), QStringLiteral("rllDestCNPJ"), Qt::AlignHCenter),
                   campo(2, QStringLiteral("DATA DA EMISSÃO"), QStringLiteral("rllEmissao"))});
    LinhaDeCampos(b, e, r[1], h,
                  {campo(3, QStringLiteral("ENDEREÇO"), QStringLiteral("rllDestEndereco")),
                   campo(4, QStringLiteral("BAIRRO / DISTRITO"), QStringLiteral("rllDestBairro")),
                   campo(5, QStringLiteral("CEP"), QStringLiteral("rllDestCEP"), Qt::AlignHCenter),
                   campo(6, QStringLiteral("DATA SAÍDA / ENTRADA"), QStringLiteral("rllSaida"))});
    LinhaDeCampos(b, e, r[2], h,
                  {campo(7, QStringLiteral("MUNICÍPIO"), QStringLiteral("rllDestCidade")),
                   campo(8, QStringLiteral("FONE / FAX"), QStringLiteral("rllDestFone")),
                   campo(9, QStringLiteral("UF"), QStringLiteral("rllDestUF")),
                   campo(10, QStringLiteral("INSCRIÇÃO ESTADUAL"), QStringLiteral("rllDestIE")),
                   campo(11, QStringLiteral("HORA DA SAÍDA"), QStringLiteral("rllHoraSaida"))});
}

// The three rows of the carrier's block (carrier, its address, the volumes),
// from the tops `r`.
inline void CamposDoTransporte(Band& b, const EstiloDoValor& e, const qreal (&r)[3], int h, const Posicao (&p)[16])
{
    const auto campo = [&](int i, const QString& legenda, const QString& nome, Qt::Alignment al = Qt::AlignLeft,
                           qreal larguraLegenda = 180) {
        return Campo{legenda, nome, p[i].xLegenda, p[i].xValor, p[i].largura, al, larguraLegenda};
    };
    LinhaDeCampos(b, e, r[0], h,
                  {campo(0, QStringLiteral("RAZÃO SOCIAL"), QStringLiteral("rllTransNome")),
                   campo(1, QStringLiteral("FRETE POR CONTA"), QStringLiteral("rllTransModFrete")),
                   campo(2, QStringLiteral("CÓDIGO ANTT"), QStringLiteral("rllTransCodigoANTT")),
                   campo(3, QStringLiteral("PLACA DO VEÍCULO"), QStringLiteral("rllTransPlaca")),
                   campo(4, QStringLiteral("UF"), QStringLiteral("rllTransUFPlaca"), Qt::AlignLeft, 28),
                   campo(5, QStringLiteral("CNPJ / CPF"), QStringLiteral("rllTransCNPJ"), Qt::AlignHCenter)});
    LinhaDeCampos(b, e, r[1], h,
                  {campo(6, QStringLiteral("ENDEREÇO"), QStringLiteral("rllTransEndereco")),
                   campo(7, QStringLiteral("MUNICÍPIO"), QStringLiteral("rllTransCidade")),
                   campo(8, QStringLiteral("UF"), QStringLiteral("rllTransUF"), Qt::AlignLeft, 28),
                   campo(9, QStringLiteral("INSCRIÇÃO ESTADUAL"), QStringLiteral("rllTransIE"))});
    LinhaDeCampos(b, e, r[2], h,
                  {campo(10, QStringLiteral("QUANTIDADE"), QStringLiteral("rllTransQTDE"), Qt::AlignRight),
                   campo(11, QStringLiteral("ESPÉCIE"), QStringLiteral("rllTransEspecie")),
                   campo(12, QStringLiteral("MARCA"), QStringLiteral("rllTransMarca")),
                   campo(13, QStringLiteral("NUMERAÇÃO"), QStringLiteral("rllTransNumeracao")),
                   campo(14, QStringLiteral("PESO BRUTO (Kg)"), QStringLiteral("rllTransPesoBruto"), Qt::AlignRight),
                   campo(15, QStringLiteral("PESO LÍQUIDO (Kg)"), QStringLiteral("rllTransPesoLiq"), Qt::AlignRight)});
}

// The five cells of the invoice row, bounded by `xs`: captions at
// `yLegendas`, values `dxValores` in from their cell's left edge, from
// `yValores` down `alturaValores`.
struct GeometriaDaFatura {
    const qreal* xs;
    qreal yLegendas, dxValores, yValores, alturaValores;
    qreal px;
    bool negrito;
    int tag;
};

inline void CamposDaFatura(Band& b, const GeometriaDaFatura& g)
{
    const QStringList legendas{QStringLiteral("PAGAMENTO"), QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"),
                               QStringLiteral("VALOR DESCONTO"), QStringLiteral("VALOR LÍQUIDO")};
    const qreal* xs = g.xs;
    for (int i = 0; i < 5; ++i) {
        Legenda(b, QStringLiteral("rllFaturaLegenda%1").arg(i), xs[i], g.yLegendas, legendas[i], xs[i + 1] - xs[i] - 4);
        b.add(Texto(QStringLiteral("rllFaturaValor%1").arg(i),
                    {xs[i] + g.dxValores, g.yValores, xs[i + 1] - xs[i] - 8, g.alturaValores}, {}, g.px, g.negrito,
                    (i >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, g.tag));
    }
}

// White bold letters on a dark grey strip.
inline void FaixaBranca(Band& b, const QString& nome, QRectF caixa, qreal px)
{
    b.add(Fundo(caixa, kCinzaFaixa));
    qvreport::ReportItem faixa = Texto(nome, caixa, {}, px, true, Qt::AlignCenter);
    faixa.color = Qt::white;
    b.add(faixa);
}

// The cells of the instalments (Nº, due date, value) or of the payments
// (description, value), column after column, row after row.
struct GeometriaDaGrade {
    int colunas;
    const qreal* origens; // instalments
    const qreal* descricoes; // payments
    const qreal* valores; // payments
    qreal yLegendas;
    qreal larguraNumero, dxData, larguraData, dxValor, larguraValor; // instalments
    qreal larguraDescricao; // payment cells
    qreal yCelulas, passo, alturaCelula;
    int celulasFatura, celulasPagamentos;
};

inline void CelulasDaGrade(Band& b, const GeometriaDaGrade& g, bool pagamentos)
{
    for (int c = 0; c < g.colunas; ++c) {
        const auto legenda = [&](qreal x, qreal w, const QString& t) {
            b.add(Texto({}, {x, g.yLegendas, w, 9}, t, 7, false, kCentro, 10));
        };
        if (pagamentos) {
            legenda(g.descricoes[c], 100, QStringLiteral("DESCRIÇÃO"));
            legenda(g.valores[c], 80, QStringLiteral("VALOR"));
        } else {
            legenda(g.origens[c], g.larguraNumero, QStringLiteral("Nº DUPLICATA"));
            legenda(g.origens[c] + g.dxData, g.larguraData, QStringLiteral("VENC."));
            legenda(g.origens[c] + g.dxValor, g.larguraValor, QStringLiteral("VALOR"));
        }
    }
    const int celulas = pagamentos ? g.celulasPagamentos : g.celulasFatura;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignTop;
    for (int n = 0; n < celulas; ++n) {
        const int coluna = n % g.colunas;
        const int linha = n / g.colunas;
        const qreal y = g.yCelulas + g.passo * linha;
        const qreal h = g.alturaCelula;
        if (pagamentos) {
            b.add(Texto(QStringLiteral("RLPagDescricao%1").arg(n), {g.descricoes[coluna], y, g.larguraDescricao, h}, {},
                        9));
            b.add(Texto(QStringLiteral("RLPagValor%1").arg(n), {g.valores[coluna], y, 80, h}, {}, 9, false, direita));
        } else {
            const qreal x = g.origens[coluna];
            b.add(Texto(QStringLiteral("rllFatNum%1").arg(n + 1), {x, y, g.larguraNumero, h}, {}, 9));
            b.add(Texto(QStringLiteral("rllFatData%1").arg(n + 1), {x + g.dxData, y, g.larguraData, h}, {}, 9, false,
                        direita));
            b.add(Texto(QStringLiteral("rllFatValor%1").arg(n + 1), {x + g.dxValor, y, g.larguraValor, h}, {}, 9, false,
                        direita));
        }
    }
}

// The two rows of the tax block: ICMS, substitution, the funds, the
// destination's share and the tributes (row 1, placed from the right by the
// preparation), the products' total; then freight to IPI, the destination's
// ICMS and the note's total (row 2, placed by the preparation when it shows
// more cells than designed). The cells a note does not carry stay hidden.
struct GeometriaDoImposto {
    qreal larguraLegenda1, larguraValor1;
    QStringList legendas1; // as NomesDoImposto1
    qreal xTotal, larguraTotal; // the totals' column
    const qreal* xs; // the five cells of row 2 and the totals' column
    qreal larguraLegenda2;
    QStringList legendas2; // as NomesDoImposto2
};

// The cells of the two rows, in their order: an item "rll" + name holds the
// value, "rllLeg" + name its caption, "rliDiv" + name the divider on its left.
inline QStringList NomesDoImposto1()
{
    return {QStringLiteral("BaseICMS"),       QStringLiteral("ValorICMS"),    QStringLiteral("BaseICMSST"),
            QStringLiteral("ValorICMSST"),    QStringLiteral("ValorFCPST"),   QStringLiteral("ValorICMSUFRemet"),
            QStringLiteral("ValorFCPUFDest"), QStringLiteral("ValorTributos")};
}
inline QStringList NomesDoImposto2()
{
    return {QStringLiteral("ValorFrete"), QStringLiteral("ValorSeguro"), QStringLiteral("Descontos"),
            QStringLiteral("Acessorias"), QStringLiteral("ValorIPI"),    QStringLiteral("ValorICMSUFDest")};
}

// The left edges of `celulas` cells of equal width from `inicio` to `fim`,
// and `fim` (whole pixels).
inline std::vector<qreal> DivisoresIguais(qreal inicio, qreal fim, int celulas)
{
    std::vector<qreal> x;
    for (int i = 0; i <= celulas; ++i)
        x.push_back(std::round(inicio + (fim - inicio) * i / std::max(celulas, 1)));
    return x;
}

inline void CamposDoImposto(Band& b, const EstiloDoValor& e, qreal r1, qreal r2, int h, const GeometriaDoImposto& g)
{
    const QStringList nomes = NomesDoImposto1();
    for (int i = 0; i < nomes.size(); ++i) {
        Legenda(b, QStringLiteral("rllLeg") + nomes[i], 0, r1 + 1, g.legendas1[i], g.larguraLegenda1);
        Valor(b, e, QStringLiteral("rll") + nomes[i], 0, r1, g.larguraValor1, h, Qt::AlignRight);
        if (i > 0)
            Vertical(b, 0, r1, r2, QStringLiteral("rliDiv") + nomes[i]);
    }
    Vertical(b, g.xTotal, r1, r2 + h);
    Legenda(b, {}, g.xTotal + 3, r1 + 1, QStringLiteral("VALOR TOTAL DOS PRODUTOS"), g.larguraTotal);
    Valor(b, e, QStringLiteral("rllTotalProdutos"), g.xTotal + 7, r1, g.larguraTotal - 6, h, Qt::AlignRight);
    const QStringList nomes2 = NomesDoImposto2();
    for (int i = 0; i < nomes2.size(); ++i) {
        // The sixth cell shares the row's width with the five when it shows.
        const qreal x = i < 5 ? g.xs[i] : g.xs[4], proximo = i < 5 ? g.xs[i + 1] : g.xs[5];
        if (i > 0)
            Vertical(b, x, r2, r2 + h, QStringLiteral("rliDiv") + nomes2[i]);
        Legenda(b, QStringLiteral("rllLeg") + nomes2[i], x + 3, r2 + 1, g.legendas2[i], g.larguraLegenda2);
        Valor(b, e, QStringLiteral("rll") + nomes2[i], x + 7, r2, proximo - x - 10, h, Qt::AlignRight);
    }
    Legenda(b, {}, g.xTotal + 3, r2 + 1, QStringLiteral("VALOR TOTAL DA NOTA"), g.larguraTotal);
    Valor(b, e, QStringLiteral("rllTotalNF"), g.xTotal + 7, r2, g.larguraTotal - 6, h, Qt::AlignRight);
}

// The complementary information and the tax authority's box (Times memos),
// then the test-environment stamp, the user and the program.
inline void ConteudoDosDadosAdicionais(Band& b, QRectF complementares, QRectF fisco, QRectF homologacao, QRectF usuario,
                                       QRectF sistema)
{
    qvreport::ReportItem memo = Memo(QStringLiteral("rlmDadosAdicionais"), complementares, {}, 9, false, kEsq, 20);
    memo.font.family = QStringLiteral("Times New Roman");
    b.add(memo);
    memo.name = QStringLiteral("rlmDadosFisco");
    memo.rect = fisco;
    b.add(memo);
    qvreport::ReportItem carimbo = Texto(QStringLiteral("rllHomologacao"), homologacao, {}, 19, true, kCentro);
    carimbo.color = Qt::gray;
    carimbo.visible = false;
    b.add(carimbo);
    b.add(Texto(QStringLiteral("rllUsuario"), usuario, {}, 7));
    b.add(Texto(QStringLiteral("rllSistema"), sistema, {}, 7, false, Qt::AlignRight | Qt::AlignTop));
}

// The band, hidden until needed, that carries on the complementary
// information on the last page: a frame from y 10 to `base`, `direita` wide.
inline void Continuacao(qvreport::Report& r, qreal altura, qreal direita, qreal base, qreal larguraMemo)
{
    Band& b = r.addBand(qvreport::BandKind::Summary, altura, QStringLiteral("rlbContinuacaoInformacoesComplementares"));
    b.autoGrow = false;
    b.visible = false;
    b.add(Linha(0, 10, direita, 10, QStringLiteral("rliContinuacaoTopo")));
    Legenda(b, {}, 3, 13, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), 400);
    qvreport::ReportItem memo =
        Memo(QStringLiteral("rlmContinuacaoDadosAdicionais"), {8, 24, larguraMemo, 12}, {}, 9, false, kEsq, 20);
    memo.font.family = QStringLiteral("Times New Roman");
    b.add(memo);
    b.add(Linha(0, base, direita, base, QStringLiteral("rliContinuacaoBase")));
    b.add(Linha(0, 10, 0, base, QStringLiteral("rliContinuacaoEsquerda")));
    b.add(Linha(direita, 10, direita, base, QStringLiteral("rliContinuacaoDireita")));
}

} // namespace qvfiscal::relatorio::danfe

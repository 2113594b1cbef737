/*
 * Computes the touch screen's geometry and captions from its arguments alone, holding no state.
 * The grid function says how many buttons a panel takes, and its `porLinha` is what BotaoProduto
 * needs to turn a button number into a place. The window layout is a chain in which each panel is
 * positioned from ones already placed, so the order of the assignments matters.
 */
#include "pos/LayoutTouch.h"

#include "core/NumberText.h"
#include "core/TextRoutines.h"

#include <algorithm>

GradeProdutosTouch GradeDoPainelProdutos(QSize painel)
{
    GradeProdutosTouch g;
    g.porLinha = std::max(0, painel.width() / 163);
    // A height of 310 gives 5 rows, the fifth running from 245 to 302; a panel too low for one row
    // gives 0.
    g.porColuna = std::max(0, (painel.height() - 10) / 60);
    g.porPagina = g.porLinha * g.porColuna;
    return g;
}

BotaoProdutoTouch BotaoProduto(int n, int porLinha)
{
    // `porLinha` must be at least 1, since it divides. With 6 per row, button 6 stays in row 1,
    // column 6, and button 7 goes to row 2, column 1, at (5, 65).
    const int linha = (n + porLinha - 1) / porLinha; // ceil(n / porLinha)
    const int coluna = n - (linha - 1) * porLinha;
    return {QStringLiteral("btprod%1").arg(n, 2, 10, QLatin1Char('0')),
            QRect(5 + 167 * (coluna - 1), 5 + 60 * (linha - 1), 163, 57)};
}

QString QuebraDescricaoTouch(const QString& descricao)
{
    QString d = descricao;
    // Exactly 20 characters stay whole. The test at index 19 makes a second call on a broken text
    // change nothing.
    if (d.size() > 20 && d.at(19) != QLatin1Char('\r'))
        d.insert(19, QLatin1Char('\r'));
    return d;
}

QString LegendaBotaoProduto(const QString& descricao, double venda)
{
    QString linhas = descricao + QLatin1Char('\r') + QStringLiteral("R$ ") + FormataValor(venda).trimmed();
    // Converts the break inside the description as well as the one before the price.
    return linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString LegendaPesagem(const TPreVendaTXT& p)
{
    const QString linha = FormataQtde(p.qtde).trimmed() + QStringLiteral(" x R$ ") + FormataValor(p.valor).trimmed()
                          + QStringLiteral(" = R$ ") + FormataValor(p.total).trimmed();
    return AlinhaEsquerda(linha, 37) + QStringLiteral("\r\n") + AlinhaEsquerda(p.descricao, 37);
}

LayoutTouch LayoutDaTelaTouch(QSize janela)
{
    const int H = janela.height();
    const int W = janela.width();
    LayoutTouch l;
    // In a 1920 x 1080 window the keyboard lands at (1505, 646), `pnformas` at (1372, 722) and
    // `pnedicao` at (1049, 723).
    l.teclado = QRect(QPoint(W - kTamanhoTeclado.width() - 10, H - kTamanhoTeclado.height() - 37), kTamanhoTeclado);
    l.pnformas =
        QRect(QPoint(l.teclado.left() - kTamanhoPnformas.width() - 5, l.teclado.top() + kTamanhoPnnavega.height() + 5),
              kTamanhoPnformas);
    // Bottoms aligned: QRect's bottom() is the last pixel row.
    l.pnedicao = QRect(QPoint(l.pnformas.left() - kTamanhoPnedicao.width() - 5,
                              l.pnformas.top() + l.pnformas.height() - kTamanhoPnedicao.height()),
                       kTamanhoPnedicao);
    l.pnbalanca = QRect(l.pnedicao.topLeft() + QPoint(3, 3), kTamanhoPnbalanca);
    l.pnutil = QRect(QPoint(l.pnedicao.left() - kTamanhoPnutil.width() - 5, l.pnedicao.top()), kTamanhoPnutil);
    // The 55 leaves 10 above the panel and 8 between it and the keyboard's top.
    l.pnprodutos = QRect(10, 10, W - 20, H - kTamanhoTeclado.height() - 55);
    l.pnnavega = QRect(QPoint(l.teclado.left() - kTamanhoPnnavega.width() - 5, l.teclado.top()), kTamanhoPnnavega);
    // Both edges follow the window's width, so the plate stays 274 wide.
    l.placa_tipo_de_venda =
        QRect(l.pnnavega.left(), l.pnutil.top(), l.pnutil.left() - l.pnnavega.left() - 3, kAlturaPlaca);
    for (int i = 0; i < 6; ++i)
        l.btpesagem << QRect(l.placa_tipo_de_venda.left(), l.pnutil.top() + kAlturaPlaca + 6 + 46 * i,
                             l.placa_tipo_de_venda.width(), 44);
    const int topoItens = l.pnutil.top() + kAlturaPlaca + 6;
    // The height is what remains down to the bottom of `pnutil`: 307 - 32 = 275.
    l.dbgridvenda = QRect(l.placa_tipo_de_venda.left(), topoItens, l.placa_tipo_de_venda.width(),
                          l.pnutil.top() + l.pnutil.height() - topoItens);
    return l;
}

#pragma once
// Where the touch screen puts its panels and product buttons, and what the
// buttons say: pure functions of the window's size and of the products.
#include "core/SharedRecords.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The product grid of a panel: 163 x 57 buttons, 167 apart across and 60
// down.
struct GradeProdutosTouch {
    int porLinha = 0;
    int porColuna = 0;
    int porPagina = 0;
};
GradeProdutosTouch GradeDoPainelProdutos(QSize painel);

// Product button n (from 1): its name "btprod" + two figures and its place.
struct BotaoProdutoTouch {
    QString nome;
    QRect geometria;
};
BotaoProdutoTouch BotaoProduto(int n, int porLinha);

// A description longer than 20 characters gets a carriage return at the
// 20th character (19 characters, the break, the rest), unless one is there.
QString QuebraDescricaoTouch(const QString& descricao);
// The caption of a product button: the (broken) description and the price
// line, as lines.
QString LegendaBotaoProduto(const QString& descricao, double venda);

// A pending weighing's button: "<qtde> x R$ <valor> = R$ <total>" and the
// description, each made 37 characters wide, CR LF between them.
QString LegendaPesagem(const TPreVendaTXT& pesagem);

// The panels of the touch screen for a window of that size, laid out from
// the keyboard (bottom right) outwards.
struct LayoutTouch {
    QRect teclado, pnformas, pnedicao, pnbalanca, pnutil, pnprodutos, pnnavega, placa_tipo_de_venda;
    QList<QRect> btpesagem; // btpesagem1..6
    // The lines of the sale, under the movement-type plate and beside the
    // utilities; the pending weighings, when there are any, lie over its top.
    QRect dbgridvenda;
};
LayoutTouch LayoutDaTelaTouch(QSize janela);
// Design sizes of the panels.
inline constexpr QSize kTamanhoTeclado{405, 397};
inline constexpr QSize kTamanhoPnformas{128, 308};
inline constexpr QSize kTamanhoPnedicao{318, 307};
inline constexpr QSize kTamanhoPnbalanca{264, 130};
inline constexpr QSize kTamanhoPnutil{123, 307};
inline constexpr QSize kTamanhoPnnavega{856, 71};
inline constexpr int kAlturaPlaca = 26;

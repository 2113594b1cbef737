#pragma once
// The A4 lists of the client accounts (debtors, a client's ledger, titles
// open and received) share one form: on every page the shop's block with
// "logo.bmp" of the program folder and "Página:", the title, the head lines
// (period, client, emission) and the column heads; one line per row; at the
// end the footer's labelled figures.
#include "platform/report/PageModel.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct ColunaLista {
    const char* titulo; // UTF-8
    qreal x;
    qreal largura;
    bool direita;
};

struct RelatorioLista {
    QString titulo;
    QStringList cabecalho;
    std::vector<ColunaLista> colunas;
    std::vector<QStringList> linhas; // one text per column
    QString tituloRodape; // over the footer's figures ("Totais"), may be empty
    std::vector<std::pair<QString, QString>> rodape; // label, figure
};

qvreport::PageDocument PaginasRelatorioLista(const RelatorioLista& relatorio);
// The modal preview (print from there).
void VisualizarRelatorioLista(const RelatorioLista& relatorio);

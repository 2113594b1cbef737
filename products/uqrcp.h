#pragma once
// Tqrcp ("Contas a Pagar"): the open titles the payables screen lists, on
// A4 pages headed by the shop, the issue date, the page number and the
// period, with the open totals at the end. The paid list Tqrcpb
// (uqrcpb.h) shares its lines and its head.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class DataSet;

// One title as the lists print it.
struct LinhaCP {
    QDate data;
    QString documento;
    QDate vencimento;
    double valor = 0;
    QString tipo; // the code as stored
    QString desc_tipo;
    QString codigo;
    QString nome;
    QString descricao;
    QString grupo;
    QDate dtbaixa;
    double vlpgto = 0;
};

// The rows a payables cursor lists, in its order (it does not move).
QList<LinhaCP> LinhasCP(DataSet& cp);

// "Do período de <início> a <fim>" with the dates as typed in the filter.
QString PeriodoCP(const QString& inicio, const QString& fim);

namespace RelatorioCP {
// The column heads of a list: name, caption, x, width, right-aligned.
struct Coluna {
    const char* nome;
    const char* titulo;
    qreal x, w;
    bool direita;
};
// The report's title, A4 margins and font, and the head of every page: the
// shop with its logo, "Emitido em", "Página:", the title, the period and the
// column heads.
void Cabecalho(qvreport::Report& report, const QString& titulo, const QString& periodo, const Coluna* colunas, int n);
// One detail band of the columns: the date, document, due date, amount and
// creditor of each of `linhas`, the other columns filled by `preenche`. A
// text wider than its column wraps and the line grows.
void Detalhe(qvreport::Report& report, const QList<LinhaCP>& linhas, const Coluna* colunas, int n,
             std::function<void(qvreport::Band&, const LinhaCP&)> preenche);
// A label and its value in the summary band, right-aligned at `x`.
void Total(qvreport::Band& soma, const char* nome, const char* rotulo, const QString& valor, qreal y);
} // namespace RelatorioCP

class Tqrcp {
public:
    explicit Tqrcp(QList<LinhaCP> linhas);

    QString periodo; // the period label
    QString total; // the texts of the screen's three open totals
    QString vencido;
    QString aVencer;

    qvreport::PageDocument Paginas();

private:
    QList<LinhaCP> linhas_;
};

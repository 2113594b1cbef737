#pragma once
// The list of a period's NFC-e on A4: the shop's header with the page
// number, the title, one line per note with its status, and a summary with
// the total and a memo (the sales by CFOP). The accountant export writes it
// as PDF; the NFC-e manager previews it with the rows it shows.
#include "core/Money.h"
#include "core/RowSet.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// One line of the list.
struct LinhaListaNFCe {
    QDate emissao; // nfce_data_emissao
    QTime hora; // nfce_hora_emissao
    QString numero; // nfce_numero
    Currency valor; // total_vl_prod
    QString chave; // NFCE_Chave
    QString cpfCnpj; // destinatario_cnpj_cpf
    QString situacao; // desc_status_transmissao
};

// The lines of rows of `nfce` in their order (a "select *" or any of the
// columns above; the status is made from the row's flags). A column the rows
// lack prints empty.
QList<LinhaListaNFCe> LinhasListaNFCe(const RowSet& nfce);

class Tqrlistanfce {
public:
    explicit Tqrlistanfce(QList<LinhaListaNFCe> linhas);

    QString titulo; // "Relação de NFCe emitidas de ... Modelo 65"
    QString total = QStringLiteral("0,00"); // beside "Total R$"
    QStringList memo; // under the total, in fixed-width type

    // The pages, laid out with the texts set above.
    qvreport::PageDocument Paginas();

private:
    QList<LinhaListaNFCe> linhas_;
};

// The title of the list of a period, dates as dd/mm/yyyy.
QString TituloListaNFCe(const QDate& inicio, const QDate& fim);

// The sales of a period by CFOP (the query `qrrelcont`): columns cfop, total
// (sum of qtde x valor_liquido_unitario) and qtde, of the item lines with a
// positive quantity. `soTransmitidas`: only notes transmitted and not
// cancelled (the accountant's list); otherwise every note of the period.
RowSet ConsultaResumoCFOP(const QDate& inicio, const QDate& fim, bool soTransmitidas);

// The two head lines of the CFOP summary, and one line: the CFOP text as
// given, a blank, the quantity and the total in money text (14 characters).
QStringList CabecalhoResumoCFOP();
QString LinhaResumoCFOP(const QString& cfop, double qtde, Currency total);

// The PDF of the notes of a period transmitted and not cancelled, with the
// summary lines of `qrrelcont` (ConsultaResumoCFOP) in the memo and their
// total beside "Total R$". False when anything fails (nothing is raised).
bool GerarRelatorioNFCePDF(const QString& arquivo, const QDate& inicio, const QDate& fim, const RowSet& qrrelcont);

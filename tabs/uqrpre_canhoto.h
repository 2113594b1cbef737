#pragma once
// The page voucher of a quote, order or pre-sale (`pre` row `numero`): the
// shop's header with `logo.bmp` of the program folder when there is one,
// the title and number, the record's date and time, the printing moment and
// page, the client with its phone, the record's code, the delivery address
// of `pre8` and the observation lines; one line per item (reference,
// description, unit, brand, quantity, price, discount %, total); the totals,
// delivery fee and advances, the quote footer lines of `confignf` and the
// EAN-13 of the record's code.
#include "core/Money.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>

#include <memory>

struct RowSet;

class Tqrpre_canhoto {
public:
    // `titulo`: "ORCAMENTO Nr.:", "PEDIDO Nr.:" (the layout's own caption
    // is "Pré Venda Nro:").
    explicit Tqrpre_canhoto(qint64 numero, const QString& titulo = QStringLiteral("Pré Venda Nro:"));

    qvreport::PageDocument Paginas();

private:
    void montaCabecalho(qint64 numero, const QString& titulo, const RowSet& pre, const RowSet& entrega);
    void montaTitulos();
    void montaItens(std::shared_ptr<RowSet> itens);
    void montaTotais(const RowSet& pre, const RowSet& entrega, Currency adiantamentos);

    qvreport::Report report_;
};

// The quote `numero` as that voucher, written as a PDF file (the quote
// search's e-mail attachment). Throws when the file cannot be written.
void ExportarOrcamentoPDF(qint64 numero, const QString& arquivo);

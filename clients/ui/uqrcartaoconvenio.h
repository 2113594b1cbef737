#pragma once
// Tqrcartaoconvenio ("impressao cartao convenio"): the agreement cards of the
// clients the client search lists, one band a client, each with the shop's
// names and logo on the front and the client's name, id barcode and number on
// the back. A4 portrait in millimetres, 10 mm margins.
#include "platform/report/Report.h"

#include <QImage>
#include <QList>
#include <QString>

// One card: the client's name and id ("54" code of the registry).
struct CartaoConvenio {
    QString nome;
    QString id;
};

class Tqrcartaoconvenio : public qvreport::Report {
public:
    // The shop's trade and company names, the cards, and the logo (none when
    // null).
    Tqrcartaoconvenio(const QString& fantasia, const QString& razao, QList<CartaoConvenio> cartoes, const QImage& logo);
    // Its bands refer to the report itself.
    Tqrcartaoconvenio(const Tqrcartaoconvenio&) = delete;
    Tqrcartaoconvenio& operator=(const Tqrcartaoconvenio&) = delete;

private:
    QList<CartaoConvenio> cartoes_;
    int atual_ = 0;
};

// The cards of the rows `tblcli` shows, from its first, with the company row
// and "logo.bmp" of the program folder when present.
Tqrcartaoconvenio CartoesDosClientesListados();
// "Cartão Convênio" of the client search: those cards in the preview.
void ImprimeCartoesConvenio();

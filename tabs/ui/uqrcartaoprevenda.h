#pragma once
// Tqrcartaoprevenda ("impressao cartao pre"): the numbered cards of the
// shop, one band per card on A4 portrait: the card's outline, its picture
// ("pre.bmp" of the program folder when there is one, else the picture the
// caller gives, the shop's "logo.bmp"), the trade name, a credit line, the
// notice to the customer, the card number, its EAN-13 stretched into
// 203 x 70 and the code's digits. The pre-sale cards and the tab cards of the
// settings window print through it.
#include "platform/report/Report.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

class Tqrcartaoprevenda : public qvreport::Report {
public:
    // `cartoes`: each card's number and barcode.
    Tqrcartaoprevenda(const QString& fantasia, QList<QPair<int, QString>> cartoes, const QImage& logo);
    Tqrcartaoprevenda(const Tqrcartaoprevenda&) = delete;
    Tqrcartaoprevenda& operator=(const Tqrcartaoprevenda&) = delete;

private:
    QList<QPair<int, QString>> cartoes_;
    QImage logo_;
    int atual_ = 0;
};

// The cards previewed (at report size) with the shop's trade name and
// "logo.bmp"; a failure is told to the operator.
void ImprimirCartoesPreVenda(const QList<QPair<int, QString>>& cartoes);

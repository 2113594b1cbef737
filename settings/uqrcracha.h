#pragma once
// Tqrcracha ("Crachás"): one staff badge per user, with "logo.bmp" of the
// program folder when present, the shop's trade and company names, the
// user's name and the badge identifier as an EAN-13 fitted into 203 x 70.
// A4 portrait, one badge a row.
#include "platform/report/Report.h"

#include <QImage>
#include <QList>
#include <QString>

struct Cracha {
    QString nome;
    QString id; // usuarios.user_senha
};

class Tqrcracha : public qvreport::Report {
public:
    Tqrcracha(const QString& fantasia, const QString& razao, QList<Cracha> crachas, const QImage& logo);
    Tqrcracha(const Tqrcracha&) = delete;
    Tqrcracha& operator=(const Tqrcracha&) = delete;

private:
    QList<Cracha> crachas_;
    int atual_ = 0;
};

// The badges of every row of `usuarios`, by code, in the preview.
void ImprimirCrachas();

#pragma once
// The federal company registry for tests: every captcha asked is a new PNG
// with the text to type drawn on it; a query with that text answers the
// canned company, any other text is refused. Captchas and queries are
// counted and recorded; `falha` makes the next call throw.
#include "platform/cnpjregistry/ConsultaCNPJ.h"

#include <QList>
#include <QPair>

namespace qvtest {

class FakeConsultaCNPJ : public qvcnpj::TQvConsultaCNPJ {
public:
    FakeConsultaCNPJ();

    qvcnpj::EmpresaReceita empresa; // a company with every field filled
    QString texto = QStringLiteral("K7PX2"); // the captcha's text
    QString falha; // non-empty: the next call throws this

    int captchas = 0;
    QList<QPair<QString, QString>> consultas; // (cnpj, captcha) as asked

    QByteArray captcha() override;
    std::optional<qvcnpj::EmpresaReceita> consulta(const QString& cnpj, const QString& captcha) override;
};

} // namespace qvtest

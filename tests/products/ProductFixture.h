#pragma once
// The shop fixture for the product screens: answers to the alert questions,
// the texts the operator was shown, and a few reads of the shop's tables.
#include "core/Database.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "tests/support/SaleFixture.h"

#include <QDialog>
#include <QStringList>
#include <QTest>

namespace qvtest {

// Answers the alert dialog: ENTER for a question whose text is in `sim`,
// ESC for any other; notices are closed. Other forms go to `outro`.
inline DialogResponder RespostasAlerta(QStringList sim = {}, std::function<void(DialogRequest&)> outro = {})
{
    return [sim, outro](DialogRequest& r) {
        if (r.name == QLatin1String("Tfrmalerta")) {
            const bool confirma = !r.texts.isEmpty() && sim.contains(r.texts.front());
            QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        } else if (outro) {
            outro(r);
        }
    };
}
// The first text of each alert seen, in order.
inline QStringList AlertasVistos(const DialogResponderScope& d)
{
    QStringList out;
    for (const auto& s : d.seen())
        if (s.name == QLatin1String("Tfrmalerta") && !s.texts.isEmpty())
            out << s.texts.front();
    return out;
}

class ProductEngines : public SaleEngines {
protected:
    static DialogResponder respostas(QStringList sim = {}, std::function<void(DialogRequest&)> outro = {})
    {
        return RespostasAlerta(std::move(sim), std::move(outro));
    }
    static QStringList alertas(const DialogResponderScope& d) { return AlertasVistos(d); }
    QVariant valor(const QString& sql, const SqlParams& params = {}) { return dm().dbdados.SelectValue(sql, params); }
    int contaProdutos() { return valor(QStringLiteral("select count(*) from produtos")).toInt(); }
    void exec(const QString& sql, const SqlParams& params = {}) { dm().dbdados.Exec(sql, params); }
    void setSistema(const char* coluna, const QVariant& v)
    {
        exec(QStringLiteral("update sistema set %1=?").arg(QLatin1String(coluna)), {v});
    }
};

} // namespace qvtest

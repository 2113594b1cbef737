/*
 * Edits the four observation lines of a sale, loading and saving them in one of two places chosen
 * by `arquivo`: the terminal's state in memory or a `cupom6` row. The two functions at the end set
 * `arquivo` (and `numero`), call FormActivate to fill the lines and then run the form modally;
 * that order matters, because the filling reads both fields. btokClick writes back to the same
 * place and accepts, while ESC leaves the stored lines as they were.
 */
#include "tabs/ui/uobs.h"

#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmobs::Tfrmobs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmobs"));
    setWindowTitle(QStringLiteral("Informações complementares"));
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    auto* v = new QVBoxLayout(this);
    QLabel* titulo = ui::titleBar(this, QStringLiteral("Informações complementares"), ui::TitleSize::Large);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    QLabel* sub = ui::label(this, nullptr, QStringLiteral("DADOS COMPLEMENTARES"), 11);
    ui::setTone(*sub, ui::Tone::Navy);
    v->addWidget(sub);
    // The buttons are created before the lines because EditKeys::install below needs btcancela;
    // their row still goes last into the layout.
    QHBoxLayout* botoes = keyButtonRow(
        *this, {{btcancela, "btcancela", QStringLiteral("ESC - Cancelar")}, {btok, "btok", QStringLiteral("&Ok")}});
    QLineEdit** linhas[] = {&edtobs1, &edtobs2, &edtobs3, &edtobs4};
    int i = 1;
    for (QLineEdit** e : linhas) {
        *e = new QLineEdit(this);
        (*e)->setObjectName(QStringLiteral("edtobs%1").arg(i++));
        (*e)->setMaxLength(100);
        (*e)->setMinimumWidth(720);
        EditKeys::upperCase(*e);
        EditKeys::install(*e, btcancela, {.arrows = true, .dropped = QStringLiteral("\"'")});
        v->addWidget(*e);
    }
    v->addLayout(botoes);
    btok->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    connect(btok, &QPushButton::clicked, this, &Tfrmobs::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &QDialog::reject);
    ModalDialogs::centreOnMainWindow(*this);
}

void Tfrmobs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!ativado_)
        FormActivate();
}

void Tfrmobs::FormActivate()
{
    // Marks the form as filled, so that showEvent does not load the lines a second time after an
    // explicit call.
    ativado_ = true;
    const QList<QLineEdit*> linhas{edtobs1, edtobs2, edtobs3, edtobs4};
    if (arquivo == 1) {
        // What is shown is what the column keeps.
        for (QLineEdit* e : linhas)
            e->setMaxLength(50);
        // A sale with no cupom6 row shows four empty lines.
        const RowSet r = dm().dbdados.Select(
            QStringLiteral("select obs1_venda,obs2_venda,obs3_venda,obs4_venda from cupom6 where numero=?"), {numero});
        for (int i = 0; i < 4; ++i)
            linhas[i]->setText(r.rows.empty() ? QString() : r.rows.front().value(i).toString());
    } else {
        const TerminalState& s = terminal();
        const QStringList obs{s.obs_linha_1, s.obs_linha_2, s.obs_linha_3, s.obs_linha_4};
        for (int i = 0; i < 4; ++i)
            linhas[i]->setText(obs[i]);
    }
    edtobs1->setFocus();
}

void Tfrmobs::btokClick()
{
    const QStringList obs{edtobs1->text(), edtobs2->text(), edtobs3->text(), edtobs4->text()};
    if (arquivo == 1) {
        Database& b = dm().dbdados;
        Transaction tx(b);
        // The row is replaced whole: the old one goes, and a new one is written only if some line
        // has text, so four empty lines leave the sale without a row. A line of spaces counts as
        // text. Both statements are committed together.
        b.Exec(QStringLiteral("delete from cupom6 where numero=?"), {numero});
        bool algum = false;
        for (const QString& o : obs)
            algum = algum || !o.isEmpty();
        // The cut to 50 comes after the accents are removed, so it is the final text that fits the
        // column.
        if (algum)
            b.Exec(QStringLiteral("insert into cupom6(numero,obs1_venda,obs2_venda,obs3_venda,obs4_venda) "
                                  "values(?,?,?,?,?)"),
                   {numero, RemoveAcentos(obs[0]).left(50), RemoveAcentos(obs[1]).left(50),
                    RemoveAcentos(obs[2]).left(50), RemoveAcentos(obs[3]).left(50)});
        tx.commit();
    } else {
        TerminalState& s = terminal();
        // In memory the lines stay as typed, accents included and up to the 100 characters the
        // fields allow.
        s.obs_linha_1 = obs[0];
        s.obs_linha_2 = obs[1];
        s.obs_linha_3 = obs[2];
        s.obs_linha_4 = obs[3];
    }
    accept();
}

void EditarObservacoesVenda()
{
    Tfrmobs f(ModalDialogs::mainWindow());
    f.arquivo = 0;
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
}

void EditarObservacoesVendaGravada(int numero)
{
    Tfrmobs f(ModalDialogs::mainWindow());
    f.arquivo = 1;
    f.numero = numero;
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
}

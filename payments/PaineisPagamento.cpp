/*
 * Creates the widgets the payment forms have in common and hands them back through the caller's
 * struct. CriarPaineisPagamento fills the five labels and CriarBotoesPagamento the button row, and
 * neither depends on the other. The labels get no layout here, so the form has to place them
 * itself.
 */
#include "payments/PaineisPagamento.h"

#include "core/ui/kit/Widgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The panels' face: bold Arial of `pixels`.
QFont arial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

} // namespace

void CriarPaineisPagamento(QWidget* form, PaineisPagamento& p, const MedidasPaineis& m)
{
    // Centred, bold, word-wrapped; their colours are in payments.qss.
    const struct {
        // A reference to the caller's pointer, so the assignment in the loop fills the member of
        // `p` itself and not a copy.
        QLabel*& painel;
        const char* nome;
        int pixels;
    } paineis[] = {{p.pntitulo, "pntitulo", 34},
                   {p.pnforma, "pnforma", m.forma},
                   {p.pnvalor, "pnvalor", m.valor},
                   {p.pnmensagem, "pnmensagem", m.mensagem},
                   {p.lb_tempo, "lb_tempo", 20}};
    for (const auto& x : paineis) {
        x.painel = ui::label(form, QString(), x.nome);
        x.painel->setAlignment(Qt::AlignCenter);
        x.painel->setWordWrap(true);
        x.painel->setFont(arial(x.pixels));
    }
    p.pntitulo->setText(QString::fromUtf8(m.titulo));
    p.pnmensagem->setMargin(m.margemMensagem);
}

void CriarBotoesPagamento(QWidget* pai, PaineisComBotoes& p)
{
    p.pnok = ui::panel(pai, "pnok", ui::Role::None);
    p.bttentar = ui::keyButton(p.pnok, "bttentar", QStringLiteral("ENTER"), QStringLiteral("Tentar Novamente"));
    p.btok = ui::keyButton(p.pnok, "btok", QStringLiteral("ESC"), QStringLiteral("Cancelar"));
    auto* botoes = new QHBoxLayout(p.pnok);
    botoes->addStretch();
    for (QPushButton* b : {p.bttentar, p.btok}) {
        b->setFont(arial(20));
        b->setMinimumSize(300, 56);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    // The retry button starts hidden; the stretches on both sides keep the remaining one centred.
    p.bttentar->hide();
}

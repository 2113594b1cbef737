#include "payments/PaineisPagamento.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// One centred, bold, word-wrapped panel in Arial of `pixels`.
QLabel* PainelPagamento(QWidget* pai, const char* nome, int pixels, const QString& estilo)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(estilo);
    return l;
}

} // namespace

void CriarPaineisPagamento(QWidget* form, PaineisPagamento& p, const MedidasPaineis& m)
{
    p.pntitulo =
        PainelPagamento(form, "pntitulo", 34, QStringLiteral("background: #0b1d2e; color: white; padding: 12px;"));
    p.pntitulo->setText(QString::fromUtf8(m.titulo));
    p.pnforma = PainelPagamento(form, "pnforma", m.forma, QStringLiteral("color: white;"));
    p.pnvalor = PainelPagamento(form, "pnvalor", m.valor, QStringLiteral("color: #ffd75e;"));
    p.pnmensagem =
        PainelPagamento(form, "pnmensagem", m.mensagem,
                        QStringLiteral("background: white; color: navy; padding: %1px;").arg(m.margemMensagem));
    p.lb_tempo = PainelPagamento(form, "lb_tempo", 20, QStringLiteral("color: #9fb3c8;"));
}

QFrame* BotoesPagamento(QWidget* pai, QPushButton*& bttentar, QPushButton*& btok)
{
    auto* pnok = new QFrame(pai);
    pnok->setObjectName(QStringLiteral("pnok"));
    btok = new QPushButton(QStringLiteral("ESC - Cancelar"), pnok);
    btok->setObjectName(QStringLiteral("btok"));
    bttentar = new QPushButton(QStringLiteral("ENTER - Tentar Novamente"), pnok);
    bttentar->setObjectName(QStringLiteral("bttentar"));
    auto* botoes = new QHBoxLayout(pnok);
    botoes->addStretch();
    for (QPushButton* b : {bttentar, btok}) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(20);
        f.setBold(true);
        b->setFont(f);
        b->setMinimumSize(300, 56);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    bttentar->hide();
    return pnok;
}

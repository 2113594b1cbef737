#include "payments/PaineisPagamento.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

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

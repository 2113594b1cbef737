#include "payments/upix_tela2.h"

#include "payments/PaineisPagamento.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

QVBoxLayout* CriarPaineisPix(QWidget* form, QLabel*& pntitulo, QLabel*& pnforma, QLabel*& pnvalor, QLabel*& qrcode,
                             QLabel*& pnmensagem, QLabel*& lb_tempo)
{
    pntitulo =
        PainelPagamento(form, "pntitulo", 34, QStringLiteral("background: #0b1d2e; color: white; padding: 12px;"));
    pntitulo->setText(QStringLiteral("PIX - Comunicando"));
    pnforma = PainelPagamento(form, "pnforma", 36, QStringLiteral("color: white;"));
    pnvalor = PainelPagamento(form, "pnvalor", 48, QStringLiteral("color: #ffd75e;"));
    pnmensagem =
        PainelPagamento(form, "pnmensagem", 26, QStringLiteral("background: white; color: navy; padding: 14px;"));
    lb_tempo = PainelPagamento(form, "lb_tempo", 20, QStringLiteral("color: #9fb3c8;"));
    qrcode = new QLabel(form);
    qrcode->setObjectName(QStringLiteral("qrcode"));
    qrcode->setAlignment(Qt::AlignCenter);
    auto* coluna = new QVBoxLayout(form);
    coluna->setContentsMargins(0, 0, 0, 16);
    for (QLabel* l : {pntitulo, pnforma, pnvalor})
        coluna->addWidget(l);
    coluna->addWidget(qrcode, 1);
    coluna->addWidget(pnmensagem);
    coluna->addWidget(lb_tempo);
    return coluna;
}

Tfrmpix_tela2::Tfrmpix_tela2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmpix_tela2"));
    setWindowTitle(QStringLiteral("Comunicação com PAYER"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("#frmpix_tela2 { background: #10243a; }"));
    CriarPaineisPix(this, pntitulo, pnforma, pnvalor, qrcode, pnmensagem, lb_tempo);
}

bool Tfrmpix_tela2::PosicionarNoSegundoMonitor()
{
    const QList<QScreen*> telas = QGuiApplication::screens();
    if (telas.size() < 2)
        return false;
    const QRect area = telas.at(1)->geometry();
    setScreen(telas.at(1));
    setGeometry(area.left() + 20, area.top(), area.width(), area.height());
    return true;
}

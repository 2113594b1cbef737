/*
 * Builds the column of panels shared by both PIX windows, and the customer's window that uses it.
 * That window must be positioned before it is shown, since the result tells whether it is needed
 * at all.
 */
#include "payments/upix_tela2.h"

#include "payments/PaineisPagamento.h"
#include "core/ui/kit/Widgets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

QVBoxLayout* CriarPaineisPix(QWidget* form, PaineisPagamento& p, QLabel*& qrcode)
{
    CriarPaineisPagamento(form, p, {"PIX - Comunicando", 36, 48, 26, 14});
    qrcode = ui::label(form, QString(), "qrcode");
    qrcode->setAlignment(Qt::AlignCenter);
    auto* coluna = new QVBoxLayout(form);
    coluna->setContentsMargins(0, 0, 0, 16);
    for (QLabel* l : {p.pntitulo, p.pnforma, p.pnvalor})
        coluna->addWidget(l);
    // The only stretching row: the QR code takes the height the other panels leave.
    coluna->addWidget(qrcode, 1);
    coluna->addWidget(p.pnmensagem);
    coluna->addWidget(p.lb_tempo);
    return coluna;
}

Tfrmpix_tela2::Tfrmpix_tela2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmpix_tela2"));
    setWindowTitle(QStringLiteral("Comunicação com PAYER"));
    // Whoever keeps a pointer to this window needs one that notices the deletion, such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    CriarPaineisPix(this, *this, qrcode);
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

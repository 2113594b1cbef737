#include "tabs/ui/uidpgtoparcialcomanda.h"

#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/TecladoAlfanumerico.h"
#include "pos/SaleTables.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

Tfrmidpgtoparcialcomanda::Tfrmidpgtoparcialcomanda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmidpgtoparcialcomanda"));
    setWindowTitle(QStringLiteral("Identificação de pagamento parcial em comanda"));
    edtnomepagante = ui::textField(this, "edtnomepagante", {.access = ui::Access::Typed, .width = 520, .points = 12});
    edtnomepagante->setMaxLength(30);
    edtnomepagante->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 +\\-]{0,30}")), edtnomepagante));
    EditKeys::upperCase(edtnomepagante);
    btconfirmar = ui::button(this, "btconfirmar", QStringLiteral("ENTER - Confirmar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);
    teclado = new TecladoAlfanumerico(this);
    connect(btconfirmar, &QPushButton::clicked, this, &Tfrmidpgtoparcialcomanda::btconfirmarClick);
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
    EditKeys::install(edtnomepagante, btcancelar);
    edtnomepagante->installEventFilter(this); // after EditKeys: ENTER confirms

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btconfirmar);
    botoes->addWidget(btcancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TituloComanda(this, QStringLiteral("Identificação de pagamento parcial em comanda")));
    l->addWidget(ui::boldLabel(this, QStringLiteral("Nome / Identificação do pagante - Descrição livre")));
    l->addWidget(edtnomepagante);
    l->addWidget(teclado, 1);
    l->addLayout(botoes);
    resize(820, 420);
    edtnomepagante->setFocus();
}

void Tfrmidpgtoparcialcomanda::btconfirmarClick()
{
    const QString texto = edtnomepagante->text().trimmed();
    if (texto.isEmpty())
        return;
    dm().dblocal.Exec(QStringLiteral("update vendanfce set PRE_Obs=? where PRE_Numero is not null"), {texto});
    // The sales screen's line cursor shows the new observation on the row it was on.
    DataSet& linhas = tblvenda();
    if (linhas.Active()) {
        const int linha = linhas.RecNo();
        linhas.Refresh();
        linhas.SetRecNo(linha);
    }
    accept();
}

bool Tfrmidpgtoparcialcomanda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtnomepagante && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btconfirmarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

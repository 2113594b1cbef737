/*
 * Weighs a product by asking the scale once a second until two successive readings agree. The
 * timer's tick calls LePeso, the scale answers through OnLePeso into balancaLePeso, and the tick
 * then judges that reading as first or second of the pair. Closing in any way passes through done,
 * which stops timer and scale and leaves the weight in peso_lido_da_balanca, or 0 when it was not
 * accepted.
 */
#include "pos/upesagem.h"

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/BalancaCheckout.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

Tfrmpesagem::Tfrmpesagem(QWidget* parent) : QDialog(parent), balanca(CreateScale())
{
    setObjectName(QStringLiteral("frmpesagem"));
    setWindowTitle(QStringLiteral("Pesagem"));
    setFixedSize(460, 300);
    auto* grade = new QGridLayout(this);
    lbtitulo = ui::label(this, "lbtitulo", QStringLiteral("PESAGEM"), 16, true);
    ui::setRole(*lbtitulo, ui::Role::TitleBar);
    lbpeso = ui::label(this, "lbpeso", QStringLiteral("0,000"), 36, true);
    ui::setRole(*lbpeso, ui::Role::Display);
    lbpeso1 = ui::label(this, "lbpeso1", QString::fromUtf8("1º Peso"), 13, false);
    lbpeso2 = ui::label(this, "lbpeso2", QString::fromUtf8("2º Peso"), 13, false);
    for (QLabel* l : {lbpeso1, lbpeso2})
        ui::setTone(*l, ui::Tone::Navy); // framed in white: pos.qss
    aviso = ui::label(this, "aviso", QStringLiteral("* * *"), 10, false);
    for (QLabel* l : {lbtitulo, lbpeso, lbpeso1, lbpeso2, aviso})
        l->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    btcancelar = new QPushButton(QStringLiteral("ESC - Cancelar"), this);
    btcancelar->setObjectName(QStringLiteral("btcancelar"));
    btcancelar->setAutoDefault(false);
    btcancelar->setMinimumHeight(40);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmpesagem::btcancelarClick);
    grade->addWidget(lbtitulo, 0, 0, 1, 2);
    grade->addWidget(lbpeso, 1, 0, 1, 2);
    grade->addWidget(lbpeso1, 2, 0);
    grade->addWidget(lbpeso2, 2, 1);
    grade->addWidget(aviso, 3, 0, 1, 2);
    grade->addWidget(btcancelar, 4, 0, 1, 2);

    Timerbalanca = new QTimer(this);
    Timerbalanca->setObjectName(QStringLiteral("Timerbalanca"));
    Timerbalanca->setInterval(1000);
    connect(Timerbalanca, &QTimer::timeout, this, &Tfrmpesagem::TimerbalancaTimer);
    Timerbalanca->start();
    // The callback holds this form's pointer. The form owns the scale, so the callback goes away
    // together with it.
    balanca->OnLePeso = [this](double peso, const QByteArray&) { balancaLePeso(peso); };
    ModalDialogs::centreOnMainWindow(*this);
}

Tfrmpesagem::~Tfrmpesagem() = default;

void Tfrmpesagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show switches the scale on; hiding and showing again neither resets a pair
    // nor configures it twice.
    if (!ativado_) {
        ativado_ = true;
        FormActivate();
    }
}

void Tfrmpesagem::FormActivate()
{
    peso_lido_da_balanca = 0;
    pesagem1 = false;
    pesagem2 = false;
    try {
        if (!ConfigurarBalancaCheckout(*balanca, *Timerbalanca))
            return; // no scale: only cancelling is left
        const int modelo = PathSettings(dm().dblocal).get(PathField::NFCE_Balanca_Checkout_modelo);
        aviso->setText(QString::fromUtf8("Aguardando pesagem da balança de checkout...") + NomeModeloBalanca(modelo));
        ui::setTone(*aviso, ui::Tone::Ok);
        lbpeso->setText(QStringLiteral("0,000"));
        ui::setTone(*lbpeso, ui::Tone::Ok);
    } catch (const ScaleError&) {
        // The dialog stays open after the warning. The readings and the pair were reset above, so
        // nothing counts as weighed.
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("A balança de checkout não está respondendo !"), 0);
    }
}

// Only stores and shows the reading; the decision belongs to the tick. A negative value is shown
// as "Estabilizando" and never enters a pair.
void Tfrmpesagem::balancaLePeso(double peso)
{
    peso_lido_da_balanca = peso;
    leituraNova_ = true;
    lbpeso->setText(peso >= 0 ? FormataQtde(peso).trimmed() : QStringLiteral("Estabilizando"));
}

void Tfrmpesagem::TimerbalancaTimer()
{
    LiberaMemoria();
    // Cleared just before asking and set by balancaLePeso, so the test after the call tells an
    // answer from silence.
    leituraNova_ = false;
    try {
        balanca->LePeso(1000);
    } catch (const ScaleError&) {
        return; // an inactive or silent scale: the next tick asks again
    }
    // Only a reading of this tick counts: a scale that stopped answering
    // must not confirm its last weight with itself.
    if (!leituraNova_ || !(peso_lido_da_balanca > 0))
        return;
    // Two ticks with 0,500 accept the weight. With 0,500 and then 0,512 both are dropped, and the
    // third tick starts a new pair: the second reading is not reused as a first.
    if (!pesagem1) {
        lbpeso1->setText(FormataQtde(peso_lido_da_balanca).trimmed());
        pesagem1 = true;
        return;
    }
    // pesagem2 stays set only after an accepted pair, so a late tick cannot weigh again.
    if (pesagem2)
        return;
    lbpeso2->setText(FormataQtde(peso_lido_da_balanca).trimmed());
    pesagem2 = true;
    // Compared as shown, to 3 decimals.
    if (TextoParaValor(lbpeso1->text()) == TextoParaValor(lbpeso2->text())) {
        accept();
        return;
    }
    pesagem1 = false;
    pesagem2 = false;
    lbpeso1->setText(FormataValor5(0).trimmed());
    lbpeso2->setText(FormataValor5(0).trimmed());
}

void Tfrmpesagem::btcancelarClick() { reject(); }

void Tfrmpesagem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        btcancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept, reject and the window's close button all end here. The timer stops before the scale is
// switched off, so no tick asks a scale that is already off.
void Tfrmpesagem::done(int resultado)
{
    Timerbalanca->stop();
    balanca->Desativar();
    if (resultado != QDialog::Accepted)
        peso_lido_da_balanca = 0; // ESC, the cancel button or the window closed
    QDialog::done(resultado);
}

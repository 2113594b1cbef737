// The sales window's checkout scale: F8 switches it on and off; while it
// runs every reading goes into the quantity field.
#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/scale/Scale.h"
#include "platform/sound/Sound.h"
#include "pos/BalancaCheckout.h"
#include "pos/uprinc.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

void Tfrmprinc::btbalancaClick() { AlternarBalancaCheckout(); }

void Tfrmprinc::AlternarBalancaCheckout()
{
    if (!balanca->Ativo()) {
        try {
            if (!ConfigurarBalancaCheckout(*balanca, *Timerbalanca)) {
                // No scale model chosen: F8 says so rather than nothing.
                currentSound().beep();
                MostraAlerta(QString::fromUtf8("A balança de checkout não foi configurada !"), 0);
                return;
            }
        } catch (const ScaleError&) {
            Timerbalanca->stop();
            currentSound().beep();
            MostraAlerta(QString::fromUtf8("A balança de checkout não está respondendo !"), 0);
            return;
        }
        balanca_ativa = true;
        // Whatever the field held (a unit item's 1,000) is no weight.
        pesoDoItem.novoItem();
        ShowText(QStringLiteral("edtqtde"), FormataValor5(0).trimmed());
        const int modelo = PathSettings(dm().dblocal).get(PathField::NFCE_Balanca_Checkout_modelo);
        ShowText(QStringLiteral("aviso"),
                 QString::fromUtf8("Aguardando pesagem da balança de checkout...") + NomeModeloBalanca(modelo),
                 TextColor::Green);
        ShowText(QStringLiteral("lbqtde"), QString::fromUtf8("Balança"), TextColor::Green);
        return;
    }
    if (limpar_campos)
        return; // a recorded sale's fields wait for their reset; the scale keeps running
    StopScale();
    ShowText(QStringLiteral("edtqtde"), FormataValor(0), TextColor::Navy);
    ShowText(QStringLiteral("aviso"), QStringLiteral("* * *"), TextColor::Navy);
    ShowText(QStringLiteral("lbqtde"), QStringLiteral("Qtde."), TextColor::Navy);
}

void Tfrmprinc::balancaLePeso(double peso)
{
    pesoDoItem.leitura(peso);
    if (peso >= 0) {
        ShowText(QStringLiteral("edtqtde"), FormataValor5(peso).trimmed(), TextColor::Red);
        ShowText(QStringLiteral("aviso"), peso > 0 ? QStringLiteral("Leitura realizada - Peso definido.")
                                                   : QString::fromUtf8("Coloque o produto sobre a balança."));
        return;
    }
    ShowText(QStringLiteral("edtqtde"), FormataValor5(0).trimmed());
    ShowText(QStringLiteral("aviso"), QStringLiteral("Fazendo a leitura da balança..."));
}

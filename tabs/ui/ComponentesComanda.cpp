/*
 * Shared pieces for the tab screens: input limits for number and money fields, the title and
 * common layout of the identification screens, and notices that beep before they appear. The input
 * helpers are attached once to a field and then work by themselves through Qt. Amounts are
 * formatted by DinheiroComanda, which the money filter also uses when a field loses focus.
 */
#include "tabs/ui/ComponentesComanda.h"

#include "core/MesasDaLoja.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

void SoAlgarismos(QLineEdit* campo, int tamanho)
{
    // The validator is owned by the field and goes away with it. A tamanho of 4 gives the pattern
    // \d{0,4}, so an empty field is also accepted.
    campo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), campo));
    campo->setMaxLength(tamanho);
}

namespace {

// Limits typing to digits and a comma, and rewrites the amount in its standard form when the field
// is left. It must be installed on a QLineEdit only, since the watched object is cast without a
// check.
class FiltroDinheiro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* campo = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusOut) {
            campo->setText(DinheiroComanda(TextoParaValor(campo->text())));
        } else if (event->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(event)->text();
            // Keys without a single printable character, such as Backspace, Tab and the arrows,
            // skip this test and keep their normal effect.
            if (t.size() == 1 && t.front().isPrint()) {
                if (t == QLatin1String("."))
                    campo->insert(QStringLiteral(","));
                // True swallows the key. A typed point ends here too: its comma has already been
                // inserted, so the point itself must not follow.
                return !(t.front().isDigit() || t == QLatin1String(","));
            }
        }
        return false;
    }
};

} // namespace

// The field is the filter's parent, so the filter lives exactly as long as the field.
void SoDinheiro(QLineEdit* campo) { campo->installEventFilter(new FiltroDinheiro(campo)); }

QLabel* TituloComanda(QWidget* pai, const QString& texto)
{
    QLabel* l = ui::titleBar(pai, texto, ui::TitleSize::Large, "lbtitulo");
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void MontaTelaDeIdentificacao(QWidget& tela, QLabel* titulo, QLayout* campos, std::initializer_list<QWidget*> achados,
                              QWidget* teclado, QPushButton* lancar, QPushButton* cancelar)
{
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(campos);
    for (QWidget* w : achados)
        esquerda->addWidget(w);
    // The stretches take up spare height, keeping the fields at the top left and the two buttons
    // at the bottom right under the keypad.
    esquerda->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(teclado);
    direita->addStretch();
    direita->addWidget(lancar);
    direita->addWidget(cancelar);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 1);
    corpo->addLayout(direita);
    auto* layout = new QVBoxLayout(&tela);
    layout->addWidget(titulo);
    layout->addLayout(corpo, 1);
}

void AvisoComanda(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool MesasConfiguradas()
{
    // Silent when at least one table is configured; otherwise the user is told where to set the
    // quantity, and the caller gets false.
    if (QuantidadeMesas(dm().dbdados) > 0)
        return true;
    currentSound().beep();
    MostraAlerta2(QStringLiteral("As mesas não foram configuradas no sistema !"),
                  QStringLiteral("Informe a quantidade de mesas em Configurações > Comandas e Orçamentos."),
                  std::nullopt, 0);
    return false;
}

bool PerguntaComanda(const QString& texto)
{
    // Same beep and alert as AvisoComanda, but with mode 1 and with the answer returned to the
    // caller.
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

QString DinheiroComanda(double valor) { return FormataValor(valor).trimmed(); }
QString DinheiroComanda(Currency valor) { return FormataValor(valor).trimmed(); }

/*
 * Small builders for the forms' layouts: buttons and edits are born with the parent given, while
 * captions, rows and wrapper widgets start without one and belong to the layout or widget that
 * later takes them in.
 */
#include "nfe55/ui/CamposNFe.h"

#include "core/NumberText.h"
#include "core/ui/Alerts.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace telanfe {

void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

QPushButton* reticencias(QWidget* pai, const char* nome)
{
    QPushButton* b = ui::button(pai, nome, QStringLiteral("..."), ui::Focus::Kept, 30);
    b->setFixedWidth(30);
    return b;
}

QLineEdit* edit(QWidget* pai, const char* nome, int tamanho, DigitacaoNFe regra)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // A size of 0 or less leaves QLineEdit's own limit in force.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    AplicarDigitacao(e, regra);
    return e;
}

void rotulado(QGridLayout* l, int linha, int coluna, const QString& legenda, QWidget* campo, int colunas)
{
    auto* r = new QLabel(legenda);
    l->addWidget(r, linha, coluna, 1, colunas);
    // Each captioned field takes two grid rows: a caption at row 4 puts its field at row 5, so the
    // next one below starts at row 6.
    l->addWidget(campo, linha + 1, coluna, 1, colunas);
}

QHBoxLayout* comBotao(QWidget* campo, QPushButton* b, QPushButton* b2)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(campo, 1);
    h->addWidget(b);
    if (b2)
        h->addWidget(b2);
    return h;
}

QWidget* caixaLayout(QLayout* l)
{
    auto* w = new QWidget;
    // Without this the layout would take the style's margins and the field would sit out of line
    // with its neighbours in the grid.
    l->setContentsMargins(0, 0, 0, 0);
    w->setLayout(l);
    return w;
}

} // namespace telanfe

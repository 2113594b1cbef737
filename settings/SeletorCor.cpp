/*
 * Builds a grid of colour swatches with a sample beside it and keeps the chosen colour as text. A
 * swatch click, an accepted colour dialog and a readable setTexto all end in escolher, which
 * stores the text, repaints the sample and emits mudou. cor() works the colour out of that text
 * when asked, so there is no second copy to keep in step.
 */
#include "settings/SeletorCor.h"

#include "core/ui/CorTexto.h"
#include "core/ui/ModalDialogs.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The system colours a stage is likely to want, after the sixteen standard
// ones and the four extra.
const char* const kDoSistema[] = {"clWindow",    "clWindowText",      "clBtnFace",
                                  "clHighlight", "clInactiveCaption", "clInfoBk"};

void pintar(QWidget* w, const QColor& c)
{
    w->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray").arg(c.name()));
}

} // namespace

SeletorCor::SeletorCor(const char* nome, const char* amostra, QWidget* parent) : QFrame(parent)
{
    setObjectName(QLatin1String(nome));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    auto* grade = new QGridLayout;
    grade->setSpacing(2);
    QStringList nomes = CoresPadrao();
    for (const char* n : kDoSistema)
        nomes << QLatin1String(n);
    for (int i = 0; i < nomes.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(nomes[i]);
        b->setToolTip(nomes[i]);
        b->setFixedSize(16, 16);
        b->setFocusPolicy(Qt::NoFocus);
        pintar(b, CorDoTexto(nomes[i], Qt::black));
        connect(b, &QToolButton::clicked, this, [this, n = nomes[i]] { escolher(n); });
        // The 26 names fill rows 0 and 1, thirteen to a row: i = 13 lands at row 1, column 0. Row
        // 2 belongs to btoutras, so a 27th name would need that button moved down.
        grade->addWidget(b, i / 13, i % 13);
    }
    btoutras = new QToolButton(this);
    btoutras->setObjectName(QStringLiteral("btoutras"));
    btoutras->setText(QStringLiteral("Outras cores..."));
    btoutras->setFocusPolicy(Qt::NoFocus);
    connect(btoutras, &QToolButton::clicked, this, [this] {
        // A cancelled dialog comes back as an invalid QVariant, and the current colour then stays.
        const QVariant c = ModalDialogs::ask(QStringLiteral("EscolheCor"), {texto_}, [this] {
            const QColor escolhida = QColorDialog::getColor(cor(), window());
            return escolhida.isValid() ? QVariant(escolhida) : QVariant();
        });
        if (c.isValid())
            escolher(TextoDaCor(c.value<QColor>()));
    });
    grade->addWidget(btoutras, 2, 0, 1, 13);
    placa = new QFrame(this);
    placa->setObjectName(QLatin1String(amostra));
    placa->setFixedSize(36, 36);
    h->addLayout(grade);
    h->addWidget(placa);
    h->addStretch(1);
}

QColor SeletorCor::cor() const { return CorDoTexto(texto_, Qt::black); }

void SeletorCor::setTexto(const QString& texto)
{
    // The fallback is an invalid colour so that an unreadable text can be told from a real black.
    const QColor invalida(QColor::Invalid);
    if (!CorDoTexto(texto, invalida).isValid())
        return;
    escolher(texto.trimmed());
}

// texto_ is set before the repaint because cor() reads it. mudou goes out even when the text is
// unchanged, so a listener should not answer it with setTexto.
void SeletorCor::escolher(const QString& texto)
{
    texto_ = texto;
    pintar(placa, cor());
    emit mudou(texto_);
}

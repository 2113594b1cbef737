#include "payments/BotaoFormaPagamento.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QVariant>

namespace {
constexpr const char* kForma = "forma";
constexpr const char* kFonteBase = "fonte_base";
constexpr int kMenorFonte = 8; // points
constexpr int kMenorFontePixels = 11;
constexpr int kMargem = 16; // the button's own border and padding

// The largest of the button's bold font's sizes, from its own one down to
// the least, in which its caption fits its width.
void ajustarFonte(QPushButton& botao)
{
    QFont fonte = botao.font();
    const bool pixels = fonte.pixelSize() > 0;
    if (!botao.property(kFonteBase).isValid())
        botao.setProperty(kFonteBase, pixels ? fonte.pixelSize() : fonte.pointSize());
    int tamanho = botao.property(kFonteBase).toInt();
    const int menor = pixels ? kMenorFontePixels : kMenorFonte;
    const auto aplica = [&fonte, pixels](int t) {
        if (pixels)
            fonte.setPixelSize(t);
        else
            fonte.setPointSize(t);
    };
    aplica(tamanho);
    const QString legenda = botao.text();
    const int espaco = botao.width() - kMargem - (botao.icon().isNull() ? 0 : botao.iconSize().width() + 4);
    while (tamanho > menor && QFontMetrics(fonte).horizontalAdvance(legenda) > espaco)
        aplica(--tamanho);
    if (fonte != botao.font())
        botao.setFont(fonte);
}

// A button placed by a layout gets its width only when its window is laid
// out: the font is fitted again whenever the button's width changes.
class AjusteNaLargura : public QObject {
public:
    explicit AjusteNaLargura(QPushButton& botao) : QObject(&botao) { botao.installEventFilter(this); }
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Resize)
            ajustarFonte(static_cast<QPushButton&>(*alvo));
        return false;
    }
};

} // namespace

void LegendaFormaPagamento(QPushButton& botao, const QString& atalho, const QString& descricao)
{
    const QString letra = atalho.trimmed().toUpper();
    const QString legenda = letra.isEmpty() ? descricao : letra + QStringLiteral(" - ") + descricao;
    botao.setProperty(kForma, descricao);
    botao.setText(legenda);
    botao.setToolTip(legenda);
    if (!botao.findChild<AjusteNaLargura*>(QString(), Qt::FindDirectChildrenOnly))
        new AjusteNaLargura(botao);
    ajustarFonte(botao);
}

QString FormaDoBotao(const QPushButton& botao) { return botao.property(kForma).toString(); }

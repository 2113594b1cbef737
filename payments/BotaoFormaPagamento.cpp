#include "payments/BotaoFormaPagamento.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVariant>

namespace {
constexpr const char* kForma = "forma";
constexpr const char* kFonteBase = "fonte_base";
constexpr int kMenorFonte = 8; // points
constexpr int kMenorFontePixels = 11;
constexpr int kMargem = 16; // the button's own border and padding
} // namespace

void LegendaFormaPagamento(QPushButton& botao, const QString& atalho, const QString& descricao)
{
    const QString letra = atalho.trimmed().toUpper();
    const QString legenda = letra.isEmpty() ? descricao : letra + QStringLiteral(" - ") + descricao;
    botao.setProperty(kForma, descricao);
    botao.setText(legenda);
    botao.setToolTip(legenda);
    // Each caption starts from the button's own size, not the last one's;
    // the size is in pixels or in points, as the screen set it.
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
    const int espaco = botao.width() - kMargem - (botao.icon().isNull() ? 0 : botao.iconSize().width() + 4);
    while (tamanho > menor && QFontMetrics(fonte).horizontalAdvance(legenda) > espaco)
        aplica(--tamanho);
    botao.setFont(fonte);
}

QString FormaDoBotao(const QPushButton& botao) { return botao.property(kForma).toString(); }

/*
 * Holds the one table of sale columns, from which both the fitted widths and the grid's column
 * list are made, so order and captions stay the same in each. The money and quantity texts are
 * hooked onto the dataset's fields instead, and so follow the dataset given.
 */
#include "pos/ColunasVenda.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/NumberText.h"

#include <algorithm>
#include <array>

std::span<const ColunaVenda> ColunasVenda()
{
    static constexpr std::array<ColunaVenda, 8> colunas = {{
        {"item", "Ítem", 50},
        {"barra", "Código", 140},
        {"descricao", "Descrição", 265},
        {"qtde", "Qtde", 90},
        {"un", "UN", 45},
        {"valor_unitario", "Unitário R$", 100},
        {"desconto_percentual", "Desc. %", 70},
        {"total_liquido", "Total R$", 100},
    }};
    return colunas;
}

std::vector<int> LargurasColunasVenda(int disponivel, const std::function<int(const char*)>& larguraLegenda)
{
    const auto colunas = ColunasVenda();
    std::vector<int> larguras;
    std::vector<int> minimos;
    int soma = 0;
    int somaMinimos = 0;
    for (const ColunaVenda& c : colunas) {
        larguras.push_back(c.largura);
        // A column narrower than its caption keeps its own width as the minimum, so the difference
        // shared out below is not negative.
        minimos.push_back(std::min(c.largura, larguraLegenda(c.legenda)));
        soma += c.largura;
        somaMinimos += minimos.back();
    }
    if (soma <= disponivel)
        return larguras;
    // Every column gives up the same share of what it has above its caption.
    const double resta = std::clamp(static_cast<double>(disponivel - somaMinimos) / (soma - somaMinimos), 0.0, 1.0);
    // The widths add up to 860. With minimums of 500 and 680 pixels to fill, resta is 180/360 =
    // 0.5, and a 265 column whose caption needs 85 gets 85 + 90 = 175.
    for (size_t i = 0; i < larguras.size(); ++i)
        larguras[i] = minimos[i] + static_cast<int>((larguras[i] - minimos[i]) * resta);
    return larguras;
}

GradeColunas::Colunas ColunasDaGradeVenda()
{
    GradeColunas::Colunas out;
    for (const ColunaVenda& c : ColunasVenda())
        out.emplace_back(c.campo, c.legenda);
    return out;
}

void FormatarCamposVenda(DataSet& venda)
{
    auto dinheiro = [](const Field& f) { return FormataValor(f.AsFloat()).trimmed(); };
    venda.FieldByName(QStringLiteral("valor_unitario")).OnGetText = dinheiro;
    venda.FieldByName(QStringLiteral("total_liquido")).OnGetText = dinheiro;
    venda.FieldByName(QStringLiteral("qtde")).OnGetText = [](const Field& f) {
        return FormataQtde(f.AsFloat()).trimmed();
    };
}

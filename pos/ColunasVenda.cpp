#include "pos/ColunasVenda.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/NumberText.h"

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

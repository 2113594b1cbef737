#pragma once
// The columns an operator reads of the sale's lines (`vendanfce`): the
// sales window's items grid, the touch screen's list and its items dialog
// show these, with their captions, widths and the money and quantity texts,
// never the table's own column names.
#include "core/ui/GradeColunas.h"

#include <functional>
#include <span>
#include <vector>

class DataSet;

struct ColunaVenda {
    const char* campo;
    const char* legenda; // UTF-8
    int largura;
};

// In their order on screen.
std::span<const ColunaVenda> ColunasVenda();
// The columns' widths in `disponivel` pixels, in ColunasVenda's order. On a
// narrower screen each column keeps at least its caption's width (as
// `larguraLegenda` measures it) and gives up the same share of what it has
// above it, so every caption stays whole and the wide columns (the
// description, the code) give the most.
std::vector<int> LargurasColunasVenda(int disponivel, const std::function<int(const char*)>& larguraLegenda);
// The same as GradeColunas takes them.
GradeColunas::Colunas ColunasDaGradeVenda();
// Quantities and amounts of the lines' fields as the operator reads them.
void FormatarCamposVenda(DataSet& venda);

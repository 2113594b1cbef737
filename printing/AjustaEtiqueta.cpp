/*
 * Turns a fixed table of fractions into the rounded position, size and font size of each label
 * element, so one layout serves labels of any size.
 */
#include "printing/AjustaEtiqueta.h"

#include <cmath>

namespace {

struct Fatores {
    const char* nome;
    // The font follows the width alone, so a taller label of equal width keeps its letters.
    double esquerda, topo, largura, altura, fonte; // of W, H, W, H, W
};

// clang-format off
constexpr Fatores kFatores[] = {
    {"fantasia",     0.0203, 0.0281, 0.9563, 0.1197, 0.029},
    {"descricao",    0.0203, 0.1549, 0.8808, 0.1197, 0.0232},
    {"un",           0.9186, 0.1549, 0.0581, 0.1197, 0.0232},
    {"ref",          0.3226, 0.2746, 0.3052, 0.1197, 0.029},
    {"lbreferencia", 0.1424, 0.2746, 0.1744, 0.1056, 0.0232},
    {"barras",       0.1162, 0.4084, 0.7848, 0.3732, 0},
    {"barra",        0.029,  0.8239, 0.4912, 0.1408, 0.0348},
    {"lbrs",         0.5813, 0.8239, 0.0639, 0.1408, 0.0348},
    {"preco",        0.6773, 0.8239, 0.3139, 0.1408, 0.0348},
};
// clang-format on

int Arredonda(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

std::vector<ElementoEtiquetaFolha> ajustaetq(double largura, double altura, double esquerda, double topo)
{
    std::vector<ElementoEtiquetaFolha> out;
    // The offset is added before rounding. For a label 400 wide at esquerda 10, "fantasia" starts
    // at 10 + 8.12, giving 18, is 382.52 wide, giving 383, and has font 11.6, giving 12.
    for (const Fatores& f : kFatores)
        out.push_back({QString::fromLatin1(f.nome), Arredonda(esquerda + f.esquerda * largura),
                       Arredonda(topo + f.topo * altura), Arredonda(f.largura * largura), Arredonda(f.altura * altura),
                       Arredonda(f.fonte * largura)});
    return out;
}

#pragma once
// Labels printed by the shop's scales: an EAN-13 whose figures carry the
// product's scale code and the weight or the total of the piece. The mask
// (`sistema.balanca_mascara_leitura`, "2CCCC00TTTTTDV" by default) says what
// each position of the label holds, one mask character per label figure:
//   C  a figure of the product's scale code (kept as text, leading zeros too)
//   T  a figure of the total, in cents
//   P  a figure of the weight, in grams
//   D, V  check figures (the label as a whole is checked as an EAN-13)
//   anything else (the leading "2", fixed zeros) is a figure that carries nothing.
// A mask shorter than the label reads only its own positions; one longer
// than the label reads the positions the label has.
#include <QString>

struct EtiquetaBalanca {
    QString codigo; // the scale code's figures; empty when the mask has no C
    double peso = 0; // kg
    double total = 0; // R$
};

EtiquetaBalanca LerEtiquetaBalanca(const QString& mascara, const QString& etiqueta);
// A label starts with the mask's first character (the scale's prefix).
bool EhEtiquetaBalanca(const QString& mascara, const QString& codigo);

#pragma once
// The geometry of the scalable sheet label (`ajustaetq`): every element of a
// W x H label placed by its factors of the label's width and height, relative
// to the label rectangle at (esquerda, topo); results rounded. Sizes are in
// screen pixels (96 to the inch at 100 % zoom), as the sheet's fields give.
#include <QString>

#include <vector>

struct ElementoEtiquetaFolha {
    QString nome; // "fantasia", "descricao", "un", "ref", "lbreferencia", "barras", "barra", "lbrs", "preco"
    int esquerda = 0;
    int topo = 0;
    int largura = 0;
    int altura = 0;
    int fonte = 0; // font size; 0 for the bar-code image
};

std::vector<ElementoEtiquetaFolha> ajustaetq(double largura, double altura, double esquerda = 0, double topo = 0);

#pragma once
// The label engine: a label layout (`etiquetas`) and its elements (`etiq1`)
// printed for a product, a client, a promotion and the company row, either as
// the fixed PPLA script or through the label-printer driver in the layout's
// language. The command file `etq.txt` of the program folder goes to the
// label printer as one raw job and is deleted.
#include <QString>

#include <optional>

// The rows the elements read their values from (`sistema` is always read).
struct FontesEtiqueta {
    std::optional<int> produto; // produtos.codigo
    std::optional<int> cliente; // cliente.codigo
    std::optional<int> promocao; // prod7.numero
};

// Prints layout `layout` `copias` times. Throws qvfiscal::EQvException with
// the driver's message for a language it does not speak; a layout that does
// not exist prints nothing.
void ImprimirEtiqueta(int layout, const FontesEtiqueta& fontes, int copias);

// The 47 catalogue rows of `etiq2` that are missing, in one transaction; a
// row present is never changed.
void CriarCamposEtiqueta();

// Script mode's bar-code letter for `TipoBarras`: "0" F (EAN13), "4" E
// (CODE128), "5" A (CODE39), anything else empty.
QString LetraCodigoBarrasEtiqueta(const QString& tipoBarras);

/*
 * Concatenates the hook lists of the three namespaces, lookup screens first.
 */
#include "core/GanchosDoNucleo.h"

ListaDeGanchos GanchosDoNucleo()
{
    ListaDeGanchos lista = LookupScreens::ganchos();
    JuntarGanchos(lista, MakerScreens::ganchos());
    JuntarGanchos(lista, ReceiptPrinterHooks::ganchos());
    return lista;
}

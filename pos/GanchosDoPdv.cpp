/*
 * Joins the three hook lists of pos into one, neighbours first.
 */
#include "pos/GanchosDoPdv.h"

ListaDeGanchos GanchosDoPdv()
{
    ListaDeGanchos lista = GanchosDosVizinhos();
    JuntarGanchos(lista, GanchosDaImpressaoDoPdv());
    JuntarGanchos(lista, GanchosDaConfiguracao());
    return lista;
}

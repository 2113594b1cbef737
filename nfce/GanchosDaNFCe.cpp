/*
 * Gathers the hooks of three sources into one list, issuing first.
 */
#include "nfce/GanchosDaNFCe.h"

ListaDeGanchos GanchosDaNFCe()
{
    ListaDeGanchos lista = GanchosDaEmissaoNFCe();
    JuntarGanchos(lista, GanchosDasPendenciasNFCe());
    JuntarGanchos(lista, GanchosDoGerenciadorNFCe());
    return lista;
}

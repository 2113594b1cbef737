/*
 * Joins the three lists of printing hooks into one, the terminal's first.
 */
#include "printing/GanchosDaImpressao.h"

ListaDeGanchos GanchosDaImpressao()
{
    ListaDeGanchos lista = GanchosDoTerminalImpressao();
    JuntarGanchos(lista, GanchosDaImpressaoDeTexto());
    JuntarGanchos(lista, GanchosDosDocumentosVenda());
    return lista;
}

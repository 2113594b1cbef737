/*
 * Joins the hooks of the pickers and of the tabs into one list, pickers first.
 */
#include "settings/GanchosDasConfiguracoes.h"

ListaDeGanchos GanchosDasConfiguracoes()
{
    ListaDeGanchos lista = GanchosDosSeletoresDasConfiguracoes();
    JuntarGanchos(lista, GanchosDasPaginasDasConfiguracoes());
    return lista;
}

/*
 * Joins the hook lists of the core, the screens, sales, printing, payments, fiscal notes, products
 * and settings into one list, in which start-up looks for hooks still empty.
 */
#include "app/GanchosDoPrograma.h"

#include "core/GanchosDoNucleo.h"
#include "core/ui/GanchosDasTelasComuns.h"
#include "nfce/GanchosDaNFCe.h"
#include "nfe55/GanchosDaNFe.h"
#include "payments/GanchosDosPagamentos.h"
#include "pos/GanchosDoPdv.h"
#include "printing/GanchosDaImpressao.h"
#include "products/GanchosDosProdutos.h"
#include "settings/GanchosDasConfiguracoes.h"

ListaDeGanchos GanchosDoPrograma()
{
    // The core's list is the base; hooks not joined here would go unchecked.
    ListaDeGanchos lista = GanchosDoNucleo();
    JuntarGanchos(lista, GanchosDasTelasComuns());
    JuntarGanchos(lista, GanchosDoPdv());
    JuntarGanchos(lista, GanchosDaImpressao());
    JuntarGanchos(lista, GanchosDosPagamentos());
    JuntarGanchos(lista, GanchosDaNFCe());
    JuntarGanchos(lista, GanchosDosProdutos());
    JuntarGanchos(lista, GanchosDaNFe());
    JuntarGanchos(lista, GanchosDasConfiguracoes());
    return lista;
}

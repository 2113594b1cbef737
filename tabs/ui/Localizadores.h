#pragma once
// The sales screen's finder buttons for tabs, pre-sales, orders and quotes,
// with the item field's text; each answers what the field holds afterwards.
// The tab, pre-sales and orders buttons need right 1500 ("ENTRAR NA TELA DE
// GERENCIAR COMANDAS"); without it: a beep, "Usuário não autorizado a
// executar a operação ! (1500)" and the text stays.
#include "pos/NeighbourServices.h"

// Text typed: the open tab whose id2 is the text hands its card (id1) to the
// item field as an Enter; none leaves the text. No text: the tab utility,
// and the field emptied.
CampoItemApos BuscarComandas(const QString& campo);
// The pre-sales and the orders utilities; the field emptied.
CampoItemApos BuscarPreVendas(const QString& campo);
CampoItemApos BuscarPedidos(const QString& campo);
// At a tab workstation (movement type 7): the only open tab whose id1 ends
// with the text is loaded and the field emptied; none or several leave the
// text. Elsewhere: the only open quote whose id1, id2 or id3 begins with
// the text is loaded; none or several (or no text) open the quote search
// and the quote it leaves is loaded; the field emptied.
CampoItemApos BuscarOrcamentos(const QString& campo);

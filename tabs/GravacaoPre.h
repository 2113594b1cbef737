#pragma once
// Saving the sale in progress into a tab or a pre-sale: the data side of
// GravarComanda and GravarPreVenda. The lines of `vendanfce` (table order)
// and the add-ons of each line (`vendanfce2.item` = the line's
// `item_na_venda`) become the next batch of the open record the header names,
// or of a new one.
//
// The statements go to a journal in temp (GravaLinhaTemp, every value
// through SqlLiteral, numbers as the sale's fields show them), and one
// transaction of the shop's database does the whole save: it takes the code
// keys of the header's identifiers (core/ChavesPre.h), finds the open record
// or creates it (movement and record numbers, the table in use), takes the
// record key and the batch number, writes the journal, runs it
// (ExecutaScriptTransacao, joined), links each add-on to its item
// (`pre3.item` = `pre1.item`, found by batch and `item_no_movimento`) and
// recomputes the totals. Two workstations saving into one record never share
// a batch, and two opening the same new tab make one.
//
// A failure rolls everything back (the counters taken too) and reaches the
// caller; the journal stays in temp and the sale's tables are untouched.
#include "core/SharedRecords.h"

#include <QString>

struct GravacaoPreResultado {
    qint64 numero = 0; // the record saved into
    int pedido = 0; // the batch the lines formed
    bool novo = false; // the record was made by this save
    QString jornal; // the journal's name in temp
};

// Into the open tab whose id1, else id2, is the header's, or a new tab
// (code "52" + the movement number when id1 is empty; id2 = id1 when empty;
// its table, when free, becomes in use). Uses id1, id2, id3, data, hora,
// codigo, nome, produtos, status, terminal, obs1_venda..obs4_venda, garcom.
GravacaoPreResultado GravarItensComanda(const TComanda& comanda);
// Into the open pre-sale whose id1, else id_pre, is the header's, or a new
// one (client 0 becomes 1 "CONSUMIDOR"). Uses id1, id_pre, id2, data, hora,
// codigo, nome, produtos, status, terminal, obs1_venda..obs4_venda,
// atendente, nome_atendente.
GravacaoPreResultado GravarItensPreVenda(const TPre& pre);

// The totals of the record from its items, in a transaction of its own (or
// the caller's) that holds the record key: `produtos`, `descontos`,
// `encargos` and `liquido` over the active items (Status_item empty or 0),
// `produtos_cancelados` the net of the deleted ones (1); paid and
// transferred items count in neither; an order's `liquido` keeps its
// delivery fee (core/TotaisPre.h).
void RecalcularTotaisPre(qint64 numero);

#pragma once
// Tqrlistavendasromaneio: the products sold under a delivery manifest
// (the picker's "Vendas" tab) on A4, titled "Relação de Vendas - Romaneio
// Nr." and the manifest's number, one line per product.
#include "clients/ui/RelatorioLista.h"
#include "platform/report/PageModel.h"

class DataSet;

class Tqrlistavendasromaneio {
public:
    // The rows of `qrvendasromaneio` (its position is kept).
    Tqrlistavendasromaneio(int romaneio, DataSet& vendas);
    qvreport::PageDocument Paginas() const;
    void Visualizar() const; // the modal preview

private:
    RelatorioLista relatorio_;
};

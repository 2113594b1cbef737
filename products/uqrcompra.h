#pragma once
// Tqrcompra ("Guia de compra"): one purchase on A4 pages headed by the
// shop, the page number, the document, its date, the supplier and the key,
// with one line per item: reference, description, unit, quantity, cost,
// margin and the sale price the purchase gives.
#include "platform/report/PageModel.h"

#include <QList>
#include <QString>

struct GuiaCompra {
    QString documento, data, chave;
    QString codigo, nome, endereco, bairro, cidade, uf, cnpj, ie; // the supplier
    struct Item {
        QString ref, descricao, un;
        double qtde = 0, custo = 0, margem = 0, venda = 0;
    };
    QList<Item> itens;
};

// The purchase `numero` as its guide prints it.
GuiaCompra GuiaDaCompra(int numero);

class Tqrcompra {
public:
    explicit Tqrcompra(GuiaCompra guia) : guia_(std::move(guia)) {}
    qvreport::PageDocument Paginas();

private:
    GuiaCompra guia_;
};

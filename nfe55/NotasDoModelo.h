#pragma once
// Unsent NF-e documents filled from an operation model with the shop itself
// as recipient, as the delivery manifests and the return notes for goods
// sent out make them: a further document every 500 rows of the source, each
// item committed on its own, each document totalled before the next starts.
#include "core/LinhaLida.h"
#include "nfe55/TabelasNFe.h"

#include <functional>
#include <optional>

// The product as these notes take it (code, reference, description, unit,
// barcode, brand, NCM, CEST and `prod6.ANP`); nothing when it does not
// exist or is deleted.
std::optional<Leitura> LerProdutoDaNota(int codigo);

// One item of such a note: the model's codes (its ST ones for a product with
// a CEST), the product's texts, the given quantity and values, every tax
// value 0.
ColunasNFe ItemDoModelo(int numero, int item, const LinhaLida& produto, const LinhaLida& operacao, double qtde,
                        double valor, double vlProd, double total);

class NotasDoModelo {
public:
    // `aoCriar` runs for each new document (after its recipient is set).
    explicit NotasDoModelo(int modelo, std::function<void(int numero)> aoCriar = {});

    // The first document; false when the model does not exist.
    bool Iniciar();
    // The next source row counts towards the document's 500 (whether or not
    // it gives an item); false when a further document was needed and could
    // not be made.
    bool ProximaLinha();
    void Item(const LinhaLida& produto, double qtde, double valor, double vlProd, double total);
    // The last document totalled.
    void Terminar();

private:
    // A new document of the model whose recipient, when the model left it
    // empty, is the issuer (DestinatarioEmitente).
    std::optional<int> Nova();

    int modelo_;
    std::function<void(int)> aoCriar_;
    Leitura operacaoLida_;
    std::optional<int> nota_;
    int contador_ = 0;
};

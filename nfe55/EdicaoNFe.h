#pragma once
// What the NF-e editor writes besides the rows its grids edit: the header
// of a document, the recipient kept in the client registry, the sale a
// transmitted document came from, and the installments made from a plan.
// Every statement binds its values.
#include "core/Money.h"
#include "nfe55/TabelasNFe.h"

#include <QString>

// The document's header columns, in one transaction.
void GravarCabecalhoNFe(int numero, const ColunasNFe& colunas);

// The recipient as the header shows it, for "Salvar dados em cadastro do
// cliente".
struct DestinatarioNFe {
    QString cnpj, ie, nome, fone, cep, endereco, numero, complemento, bairro, cidade, uf, email;
};
// In one transaction: the client whose `cnpj` is the document as typed, else
// its figures only, receives the recipient's data (the e-mail as `email_nfe`);
// without one a new client is added, registered today. Its search text is
// made again afterwards.
void GravarClienteDaNFe(const DestinatarioNFe& d);

// The recorded sale `venda` (its `cupom` and `cupom1` rows) takes the NF-e
// number `nNF`, in one transaction.
void MarcarVendaComNFe(int venda, int nNF);

// The sum of the document's installments; nothing when it has none.
std::optional<Currency> TotalParcelasNFe(int numero);

// An installment plan as `desdobra` keeps it.
struct PlanoParcelasNFe {
    int parcelas = 0;
    int partida = 0; // days to the first due date
    int periodo = 0; // days between due dates
};
// The installments of the document from the plan (GeraParcelas, no interest)
// over its `Total_ICMSTot_vNF` at 2 decimals, numbered from its `cNF`, in the
// form `forma`, replacing the ones it had, in one transaction. A plan of
// fewer than one installment changes nothing: false.
bool GerarParcelasNFe(int numero, const QString& forma, const PlanoParcelasNFe& plano);

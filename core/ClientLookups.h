#pragma once
// Shared lookups of clients and cities, and the registry forms that fill a
// client record. Lookups leave their table on the row found.
#include "core/SharedRecords.h"

#include <QString>

// `tblcli` open on the client alone (one keyed select, primary index): a
// shop's registry may hold hundreds of thousands of clients. False, with
// the table open and empty, when there is none.
bool LocalizaCliente(int codigo);
// `tblcli` open on the clients whose `cnpj` is the text as typed, else its
// figures only, else those figures as 99.999.999/9999-99 (keyed selects in
// the table's index), on the first. An empty text finds nobody.
bool LocalizaClientePorCNPJ(const QString& cnpj);

// The IBGE code of the city (name compared without accents, in upper case)
// in the UF; -1 when there is none. `tblcidades` stays filtered on it.
int CodigoDaCidade(const QString& cidade, const QString& uf);
// More than one city of that name (in several states). `tblcidades` stays
// filtered on it, in index "cidade".
bool CidadeRepetida(const QString& cidade);

// The federal registry form, given the CNPJ's figures formatted; the company
// it found (`consultou` when a company name came back; `ie` empty).
TCadastro_cliente ConsultaCNPJReceita(const QString& cnpj);
// The state registry form, given the CNPJ and UF; `consultou` when a name
// came back.
TCadastro_cliente ConsultaCNPJSefaz(const QString& cnpj, const QString& uf);
// The delivery confirmation form with the client and address codes.
void ConfirmaTeleEntrega(const QString& cliente, const QString& endereco);

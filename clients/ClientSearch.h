#pragma once
// The filters of the client list (`tblcli` over `cliente`), all made here so
// that typed text only ever reaches them quoted (SqlLiteral):
//   - the search typed on the list: pattern P and condition S;
//   - the list filter of the client search and the inquiry's own;
//   - the filter form's condition.
#include <QChar>
#include <QString>

// The search box as the list feeds it: by code only figures; otherwise
// characters from the blank up to code 254, upper-cased, except the double
// quote, apostrophe, circumflex, tilde and acute accent. Backspace removes
// the last character.
QString AcrescentaBusca(const QString& busca, QChar c, bool porCodigo);
QString ApagaUltimoDaBusca(const QString& busca);

// P: each word of the text followed by "*" (a prefix), joined by one blank;
// a typed "*" is dropped. "joao silva" -> "JOAO* SILVA*" (upper-cased).
QString PadraoBusca(const QString& texto);

// S: the text's words as prefixes in `nome`, `fantasia` or `dados`, or the
// whole text inside `dados`.
QString CondicaoBusca(const QString& texto);

// The client search's list filter: the caller's filter (or "codigo>0"),
// then the client and supplier marks that are ticked, then S when there is
// a search text.
QString FiltroListaClientes(const QString& filtro, bool cliente, bool fornecedor, const QString& busca);

// The inquiry's filter on opening: clients only, and the caller's filter.
QString FiltroConsultaInicial(const QString& filtro);
// The inquiry's filter once the user types: clients only and S; by code the
// code typed (its figures, 0 when there are none).
QString FiltroConsultaBusca(const QString& busca, bool porCodigo);

// The filter form's fields (texts as typed).
struct FiltroCadastro {
    QString nome, fantasia, bairro, cidade, uf, email, fone;
    bool clientes = false;
    bool fornecedores = false;
    QString expressao;
};
// "codigo>0 " and a condition per filled field, in the form's order.
QString FiltroDoFormulario(const FiltroCadastro& f);

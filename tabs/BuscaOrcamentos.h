#pragma once
// What the quote search lists and changes. The list's filters: the open
// records of a kind (0 quotes, 1 pre-sales, 2 tabs), narrowed by an
// identifier and by the text the operator types, each a word-prefix search
// (`textsearch`) with the typed words quoted as SQL literals, so that quotes
// or `%` in them change nothing but what is searched. A quote is deleted
// whole (header, items, add-ons) or archived (closed, its rows kept), each in
// one transaction under the record key.
#include <QString>

// "tipo_movimento=<kind> and status=true", and when `identificador` has
// words, those words as prefixes of a word of id1, id2 or id3.
QString FiltroBuscaOrcamentos(int tipo_busca, const QString& identificador);
// `filtro` narrowed to the records with every word of `texto` the start of
// a word of id1, id2, id3, nome or an observation line; `filtro` itself
// when `texto` has no word.
QString FiltroTextoOrcamentos(const QString& filtro, const QString& texto);

// False when the quote was not there (deleted meanwhile).
bool ApagarOrcamento(qint64 numero);
// False when it was no longer open.
bool ArquivarOrcamento(qint64 numero);

#pragma once
// Code-to-text conversions that several screens print or show.
#include <QString>

// Name of a movement type; type 3 (delivery) with a freight above 0 adds
// "  - > R$ " and the freight as money text. Other types give `atual` back
// (the caller's text stays as it was).
QString NomeTipoMovimento(int tipo, double frete, const QString& atual = {});
// Name of a checkout scale model (0 "Nenhum" ... 17 "Libratek"); other
// numbers give `atual` back.
QString NomeModeloBalanca(int modelo, const QString& atual = {});
// Short description of an NF-e payment kind (its position 0-21 in the list
// of kinds): "Dinheiro", "Cheque", ...; empty for another number.
QString DescricaoTipoPagamentoNFe(int tipo);
// The same kind as the editor of payment forms lists it: the code the tax
// authority receives (tPag) and the description, "17 - PIX - Dinâmico";
// empty for another number.
QString RotuloTipoPagamentoNFe(int tipo);
// Implied decimals: with the setting on, an amount typed without a comma is
// read as cents ("150" -> "1,50", "5" -> "0,05", "12" -> "0,12"); texts of one
// or two characters always get the "0," prefix. With it off, or with a
// comma in a longer text, the text stays as typed.
QString AplicaDuasCasasDecimais(const QString& texto, bool considerarDuasCasasDecimais);

#pragma once
// An event the authority registered whose answer the archive refused: the
// document is marked all the same, so the answer must not be lost.
#include <QString>

#include <string>

// Keeps the answer `xml` as `arquivo` in the program's `temp`, names it in
// the daily log ("ARQUIVO DO CANCELAMENTO DA NFe NRo.<nNF> NÃO GRAVADO EM
// <archive>, GUARDADO EM <path>") and tells the operator ("O arquivo do
// cancelamento não foi gravado em ..."). `evento`: "do cancelamento", "da CCe".
void GuardarRespostaNaoArquivada(const std::string& xml, const QString& arquivo, const QString& evento,
                                 const QString& nNF);

#pragma once
// The voiding of an unused NF-e number (model 55) at the tax authority and
// its record.
#include <QString>

// Voids `numero` of series `serie` (this year, the shop's CNPJ) behind the
// wait notice. Accepted (102): the processed voiding is kept as
// "inut-nfe-<numero>.xml" in the data folder's `xml\nfe`, then one
// transaction adds the voided row (`inutilizada`, today and now), turns
// a row of that number and series that was never sent into a voided one and,
// for the shop's series, brings `sistema.numero_nfe` up to the number, so a
// number voided ahead of the counter is never issued; true. Refused: "<cStat> - <xMotivo>", nothing written. No answer:
// "Não foi possível executar a inutilização !" with the error. A record that fails after the acceptance is told and
// logged, the file kept: false.
bool InutilizarNumeroNFe(int serie, int numero, const QString& justificativa);

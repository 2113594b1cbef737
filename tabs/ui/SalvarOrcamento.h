#pragma once
// The sales screen's side of saving the sale in progress as a quote (the
// finishing of movement type 5).

// The identifier (Tfrmid), the save (tabs/GravacaoOrcamento.h) under
// "Encerrando Movimento...", the daily-log line "GERAÇÃO DE ORÇAMENTO …", a
// new sale and the quote's voucher. A failure leaves the sale on the screen
// (false).
bool GerarOrcamento();

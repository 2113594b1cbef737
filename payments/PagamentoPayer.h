#pragma once
// Payments and their cancellation through the Payer Checkout agent: the
// entry points the sale recording, its undo and the sales screen call, the
// `tef` log row of an approval and the agent's receipts.
#include "core/SharedRecords.h"

#include <QString>
#include <QStringList>

inline const QString kPayerSemConexao = QStringLiteral("Problemas de conexão com o PAYER CHECKOUT !");
inline const QString kPayerSemLogin = QStringLiteral("Problemas de conexão/login com o PAYER CHECKOUT !");
inline const QString kPayerAguardando = QStringLiteral("Aguardando processamento - Interativo com usuário...");
inline const QString kPayerSegundaVia = QStringLiteral("Deseja imprimir mais uma via do comprovante de Pagamento?");

// True at once when the sales screen is logged in; otherwise logs in with
// `confignf.PAYER_login` and the stored `PAYER_Senha` and is true when the
// agent answers with the same e-mail. An agent that cannot be reached is
// told and gives false. The caller keeps the result.
bool LoginPayer();

// Runs Tfrmtef with the request; `saida` is the request with the agent's
// last answer ("APPROVED" in statusTransaction is the only success). The
// receipts of an approval are printed.
void EfetuarPagamentoPayer(const TTEF_PAYER_Req& entrada, TTEF_PAYER_Req& saida);

// Runs Tfrmcancelatef on the transaction (the other texts are shown); true
// only when the agent's state ended "CANCELLED", whose receipts are printed.
bool CancelarPagamentoPayer(const QString& idPayer, const QString& authorizerId, const QString& forma,
                            const QString& valor, const QString& data, const QString& hora);

// The `tef` row of an approved payment (operacao 8), values bound.
void GravarTefPayer(const TTEF_PAYER_Resp& r);

// A receipt as the agent sends it into printer lines: every "\n" escape (in
// any letter case) and every line break ends a line; empty gives none.
QStringList LinhasComprovantePayer(const QString& comprovante);
// The receipt's lines and the cut tag on the workstation's receipt printer;
// nothing for an empty receipt.
void ImprimirComprovantePayer(const QString& comprovante);

#pragma once
// The transmission of an NF-e document (model 55) and the e-mail of an
// authorized one.
//
// A document is numbered once (`sistema.numero_nfe`, reserved in a committed
// transaction of its own and never given back) and keeps its number through
// failed sends. It is built (MontarNFe), staged (`id`, `chave`, `hEmi`,
// "nfe-<nNF>.xml"), signed, checked against the authority's schemas and
// business rules, written as "nfe-<nNF>.xml" in the data folder's `xml\nfe`,
// and sent synchronously. An authorization (100, or 150 granted late) marks
// it `enviada` with its key and protocol, stores the authorized XML as
// "<key>.xml", prints the DANFE and, when the workstation says so, opens the
// e-mail.

// The document's NF-e number: the one it has, else the next one reserved
// now (the counter advanced and the row numbered in one transaction).
int NumerarNFe(int numero);

// Transmits the document `numero` (nfe.numero); nothing happens for a
// document that does not exist. Errors of the totals and of the build (a
// code that is not in its code table) are not caught: they reach the caller,
// the row staying numbered. Every later error (signature, schema, business
// rules, the authority's refusal, no communication, a file that cannot be
// written) is logged and shown ("Erro nos dados da NFe." / "Erro de
// validação !"), the row staying staged. True when the note was handed to
// the authority, whatever its answer (refused, no communication); false when
// it never left (no such document, a check that failed before the send).
bool TransmitirNFe(int numero);

// The e-mail composer with the DANFE's PDF and the authorized XML of the
// document `numero`: refused when it does not exist ("Não foi selecionada
// nenhuma NFe !") or was not transmitted ("Nota ainda não transmitida !!!");
// nothing happens when its file is not there.
void EnviarEmailNFe(int numero);

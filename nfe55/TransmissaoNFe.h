#pragma once
// The transmission of an NF-e document (model 55) and the e-mail of an
// authorized one.
//
// A document is numbered once (`sistema.numero_nfe`, reserved in a committed
// transaction of its own and never given back) and keeps its number through
// failed sends. It is built (MontarNFe) with the true moment of issue,
// staged (`id`, `chave`, `dEmi` and `hEmi` as this machine's time of that
// moment, "nfe-<nNF>.xml"), signed, checked against the authority's schemas
// and business rules, written as "nfe-<nNF>.xml" in the data folder's
// `xml\nfe`, and sent synchronously. An authorization (100, or 150 granted
// late) marks it `enviada` with its key and protocol, stores the authorized
// XML as "<key>.xml", prints the DANFE (on screen where the workstation
// names no printer) and, when the workstation says so, opens the e-mail.
//
// Each outcome has its own message and daily-log line: authorized (a print
// that fails is said as such; the e-mail still goes), refused (the code and
// the reason), no answer, invalid data (the schema's or the rule's text).
// A duplicate (204, 539) or a send without answer asks the authority for the
// key's protocol and records the authorization it finds; a document sent
// before is asked for so before it is built again, and nothing is sent while
// that query has no answer.
#include <functional>

// The document's NF-e number: the one it has, else the next one reserved
// now (the counter advanced and the row numbered in one transaction).
int NumerarNFe(int numero);

// Transmits the document `numero` (nfe.numero); nothing happens for a
// document that does not exist. Errors of the totals and of the build (a
// code that is not in its code table) are not caught: they reach the caller,
// the row staying numbered. True when the note was handed to the authority
// (or found authorized there), whatever its answer; false when it never
// left (no such document, invalid data, a previous send whose query had no
// answer).
bool TransmitirNFe(int numero);

// The steps of a transmission, told by name as they are passed
// ("numerada" once the number is kept, "preparada" once the row is staged,
// "arquivada" once the signed file is kept before the send, "autorizada"
// once the authorized file is kept, "gravada" once the row says so): tests
// stop the program there to check what the next transmission does. None by
// default.
using ObservadorEtapasTransmissaoNFe = std::function<void(const char* etapa)>;
void DefinirObservadorEtapasTransmissaoNFe(ObservadorEtapasTransmissaoNFe observador);

// The e-mail composer with the DANFE's PDF and the authorized XML of the
// document `numero`: refused when it does not exist ("Não foi selecionada
// nenhuma NFe !") or was not transmitted ("Nota ainda não transmitida !!!");
// nothing happens when its file is not there.
void EnviarEmailNFe(int numero);

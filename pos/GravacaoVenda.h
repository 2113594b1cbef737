#pragma once
// Recording the sale in progress: the work tables become one recorded sale of
// the shared database. Every statement of the sale is written, in a fixed
// order, to one journal in temp ("cupom_<numero>_<stamp>.txt") while the
// card, Payer and PIX lines not yet charged are charged; only when every
// charge was approved does the journal run, in one transaction. Then the
// NFC-e is issued or the receipt printed; a sale whose NFC-e is not issued
// is deleted again and stays on the screen.
#include <QString>
#include <QStringList>

// Records the sale; `imprimir` offers the non-fiscal receipt. True when the
// journal was executed. A refused charge, or a statement that fails (the
// whole journal rolled back, the file kept, the error shown), records
// nothing and leaves the sale with its payment lines on the screen.
// Lines loaded from a tab, pre-sale or order mark their items paid only
// while the items are still active: when one was paid, deleted or
// transferred meanwhile (another workstation), the recording is refused
// with a notice before anything is charged or written, and again inside the
// journal's transaction (which holds the records' keys, core/ChavesPre.h)
// when it happened during the charges.
bool GravarVenda(bool imprimir);

// The loaded lines whose `pre1` item is no longer active (paid, deleted,
// transferred, gone), as "record/item"; empty when every one still is.
QStringList ItensCarregadosInativos();

// The receivable document of a payment line or a title: DocumentoTitulo of
// the next CAIXA_Seq_Numero at this moment (one builder for the sale's
// titles and the settlements').
QString DocumentoContaReceber();
// The card-brand code of a brand text: VISA 0, MASTERCARD 1, AMERICANEXPRESS 2,
// SOROCRED 3, DINERSCLUB 4, ELO 5, HIPERCARD 6, AURA 7, CABAL 8, other 9.
int CodigoBandeira(const QString& bandeira);
// The item key of a recorded line: the sale number followed by the line's
// position ("1532" and 3 give 15323).
qint64 ChaveItemVenda(int numero, int posicao);

#pragma once
// Recording the sale in progress: the work tables become one recorded sale of
// the shared database. Every statement of the sale is written, in a fixed
// order, to one journal in temp ("cupom_<numero>_<stamp>.txt") while the
// card, Payer and PIX lines not yet charged are charged; only when every
// charge was approved does the journal run, in one transaction. Then the
// NFC-e is issued or the receipt printed; a sale whose NFC-e is not issued
// is deleted again and stays on the screen.
//
// A sale is never recorded twice: before the journal commits, the local
// table `vendagravada` is given the sale's number, and it is emptied only
// together with the work tables (or once the sale was deleted again). While
// it names a sale, the shared database tells whether the journal committed;
// RetomarVendaGravada takes such a sale up where it stopped. The journal's
// transaction also writes a copy of the mark (`vendagravadaterminal`, one row
// per terminal), and the clearing notes the sale concluded
// (`vendaconcluida`): so the recording waits for the disk once, at that
// commit, and a power cut that undoes the local mark leaves the copy to
// tell that the sale on the screen was recorded.
#include <QString>
#include <QStringList>

#include <functional>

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
// What comes after the commit never raises: a failure there (the database
// out of reach while the note is issued or the sale deleted again) is
// reported, the sale stays on the screen and its mark stays.
bool GravarVenda(bool imprimir);

// What RetomarVendaGravada found.
enum class RetomadaVenda {
    Nenhuma, // no recorded sale was waiting: the sale on the screen is still to be recorded
    Concluida, // the waiting sale was done, or brought back to the screen with no note
    Pendente, // it could not be done now (reported): nothing may be recorded
};
// Takes up the sale the mark names (or, with no local mark, the shared copy
// of this terminal's last one whose sale was not concluded here, read once
// per connection to the databases: a power cut also ends the program), at start
// and before each finishing: when its journal did not commit the mark just
// goes (the sale on the screen is recorded as usual, its number never handed
// out again); when it did, the sale's note is issued (one already
// stored for it is sent again under its own number, so the authority's
// duplicate answer tells it had authorized it) and the sale is done or, the
// note refused, brought back; never recorded again.
RetomadaVenda RetomarVendaGravada();

// The steps of a recording after its journal is written, told by name as
// they are passed ("marcada" before the commit, "confirmada" right after it
// while the journal's file is still in temp, "gravada" once it went,
// "pagamentos" once the payment lines went, "nota" after the note,
// "recarregada" and "desfeita" while a sale with no note is brought back,
// "concluida" once the work tables were cleared): tests stop the program
// there to check what the next start does. None by default.
using ObservadorEtapasGravacao = std::function<void(const char* etapa)>;
void DefinirObservadorEtapasGravacao(ObservadorEtapasGravacao observador);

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
// The CNPJ of a card answer's acquirer: `adquirentes` by `descricao`, else by
// `rede_2`; empty when neither names it.
QString CnpjAdquirente(const QString& adquirente);
// The item key of a recorded line: the sale number followed by the line's
// position ("1532" and 3 give 15323).
qint64 ChaveItemVenda(int numero, int posicao);

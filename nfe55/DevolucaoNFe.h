#pragma once
// Return notes: a document whose finality is "Devolução" (`nfe.finNFe` 1,
// the note's finNFe 4). A customer's goods coming back go in under an entry
// note, goods going back to a supplier out under an exit note; either way the
// note names the document it returns (its references) and declares the
// return: its items' CFOP is a return code and its nature says so. The goods
// move in the stock once the authority authorizes the note, and back again
// when it is cancelled.
#include <QString>

class Database;

namespace qvfiscal {
struct TNFe;
}

// Whether the four-figure CFOP is a return code of the program's CFOP table
// (`data/cfop.txt`): its description speaks of a return ("Devolução").
bool CfopDeDevolucao(const QString& cfop);

// The CFOP a return item goes out with: `cfop` (four figures, the note's
// direction and state in front) when it is a return code already, else the
// return of goods bought for resale of that direction and state: 1202/2202 a
// customer's return, 5202/6202 a return to a supplier, or 1411/2411 and
// 5411/6411 for goods under tax substitution.
QString CfopDaDevolucao(const QString& cfop, bool substituicao);

// The nature of operation of a return note: `natOp` when it speaks of a
// return, else "DEVOLUCAO DE VENDA" (entry) or "DEVOLUCAO DE COMPRA" (exit).
QString NaturezaDaDevolucao(const QString& natOp, bool entrada);

// A built return note made right: each item's CFOP (substitution told by
// its ICMS code: CST 10, 30, 60, 70 or CSOSN 201, 202, 203, 500) and the
// nature. Any other note is left as it is.
void AjustarNotaDeDevolucao(qvfiscal::TNFe& nota);

// What the authority's verdict does to the stock of a return document.
enum class EstoqueDaDevolucao {
    Autorizada, // its goods move: in for an entry, out for an exit
    Cancelada, // the movement of its authorization is undone
};

// Moves the stock of the document `numero` when it is a return note whose
// row does not yet say what happened (not sent when authorized; sent and not
// cancelled when cancelled), so that each verdict moves the goods once. Run
// inside the caller's transaction, before the row is marked. A package's
// units move on its unit product.
void MovimentarEstoqueDaDevolucao(Database& banco, int numero, EstoqueDaDevolucao verdito);

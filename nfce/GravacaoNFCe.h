#pragma once
// The books of an issued NFC-e: the note being issued (note 0 of the fiscal
// data module's NFC-e collection) recorded in `nfce` (one row a note, found
// by number and series), its items in `nfce1` and payments in `nfce2`, the
// sale marked in `cupom` and `pdv1`, and its XML in the data folder's
// `xml\nfce`. Called before every send try (row only, not yet transmitted)
// and once more when the note is authorized or issued in contingency.
#include <QString>
#include <QStringList>

namespace qvfiscal {
struct TNFe;
}

// Records the note of sale `venda` (`cupom.numero`). The archive file is
// written first, on every call (`<key>.xml` once authorized, with a 44-figure
// key; else "nfce_<number>.xml", in the data folder's `xml\nfce`, made when
// missing). The statements go through one journal of `temp` ("NFCe_<time>.txt",
// every value written by SqlLiteral/ValorParaSQL) run as one transaction; an
// authorized note is then uploaded to the maker (EnvioXMLAutorizado.h).
// A file that cannot be written is never booked as issued: the row stays
// pending (not transmitted, no items, payments or sale marks), the daily log
// says so, an authorized or contingency note is told to the operator, and
// the result is false. True when the file was stored.
// A failing journal is run once more; when it fails again for an authorized
// or contingency note, the note's own row statement (protocol, key, flags,
// file names) is written in a transaction of its own so that the note is
// not taken for a pending one, the failure goes to the daily log and the
// operator is told; the journal stays in `temp`. The lookup of the row and
// the building of the statements raise.
bool GravarNFCe(int venda);

// The archive file name of the note being issued.
QString ArquivoXMLDaNFCe();

// The statements of a note's items (`nfce1`) and payments (`nfce2`) under
// the row `numero`, every value written by SqlLiteral/ValorParaSQL.
QStringList LinhasItensEPagamentosNFCe(const qvfiscal::TNFe& n, qint64 numero);

#pragma once
// An NF-e of this shop read from an XML file outside the archive (a note
// issued elsewhere or lost from the database) taken into the `nfe` table as
// a sent document.
#include "nfe55/TabelasNFe.h"

#include <QString>

namespace qvfiscal {
struct TNFe;
struct TICMSTot;
class NotaFiscal;
} // namespace qvfiscal

// Why the note read into `nota` cannot be taken in as an authorized note;
// empty when it can: it is the document its protocol authorized
// (VerificarIntegridadeNFe: the protocol of its own 44-figure key, 100 or
// 150, the authorized note's schema, a valid signature whose digest is the
// protocol's) and the certificate that made it is of the issuer's CNPJ (its
// first eight figures, as the authority checks a branch's note signed with
// the head office's certificate). The one check every note file taken in as
// the shop's own passes.
QString RecusaDaNotaImportada(qvfiscal::NotaFiscal& nota);

// The nine totals an imported note gives its row (products, note, ICMS and
// ST bases and values, IPI, freight, other expenses).
ColunasNFe TotaisDaNotaImportada(const qvfiscal::TICMSTot& totais);

// The note's file `texto` archived under its access key (the Id `id`
// without "NFe") + ".xml": that name; empty when it could not be written.
QString ArquivarXMLNFe(const QString& texto, const QString& id);

// The file `texto` of the note `nota` (issuer = the shop) archived as
// key + ".xml" first; then, in one transaction, the `nfe` row whose `id` is
// the note's Id updated, or a new one appended, with the note's header:
// code, nature, series, number, dates, recipient and delivery address, the
// ICMS totals, sent and not cancelled, id, key, protocol and the archived
// file's name. The row's `numero`; 0 when the file could not be archived
// (nothing written).
int GravarNotaPropriaImportada(const qvfiscal::TNFe& nota, const QString& texto);

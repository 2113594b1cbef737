#pragma once
// The NFC-e manager's repair tools, which rebuild rows of the shared
// database from the notes' XML files (parsed by the fiscal data module's
// NF-e component): the item rows of a note, the note row of an XML found
// outside the program, and the file names of the legacy table `nfce3`.
#include <QString>
#include <QStringList>

#include <functional>

// Rewrites `nfce1` of the current `tblnfce` row from its authorized XML
// (`arquivo_XML_Enviado` in the data folder's xml\nfce), sets the note's
// number and, when a client has the recipient's CPF or CNPJ in its
// formatted form, its client code; one transaction. False, with nothing
// changed, when the row has no authorized file or no note loads from it.
bool RemontarItensNFCe();

// What became of one file of an import.
struct ImportacaoNFCe {
    enum Resultado { Importada, JaExistente, Ignorada };
    Resultado resultado = Ignorada;
    QString motivo; // why it was skipped
};

// Imports one NFC-e XML file: only an authorized note (protocol 100 or 150
// with its number) of this shop (`sistema.cnpj`) with a 44-figure key that
// is the note's own, a valid signature and a number and series that have no
// row yet; a file over 8 MB is refused unread. Creates the recipient as a client and
// the items as products when missing, the `nfce` row as transmitted, and
// writes the note into the data folder's xml\nfce under "nfce_<n>.xml" and
// "<key>.xml"; all in one transaction. Database and file errors propagate.
ImportacaoNFCe ImportarXMLNFCe(const QString& arquivo);

// Imports every "*.xml" of the folder, each file on its own (a damaged file
// loses only itself); `andamento` is told the file's number before each.
// One line per file: its name, ": ", the outcome.
QStringList ImportarPastaXMLNFCe(const QString& pasta, const std::function<void(int numero)>& andamento = {});

// Copies the four XML file names of `nfce3` into the rows of `tblnfce` (as
// listed) where they are empty. False when `nfce3` holds no rows (a
// database that never had the legacy table).
bool TransferirArquivosNFCe3();

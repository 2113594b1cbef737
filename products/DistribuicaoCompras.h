#pragma once
// The notes addressed to the shop, as the national distribution service
// lists them (`dfe`), and what is done with them through the fiscal data
// module's NF-e component, always in the production environment: the list
// brought up to date from the last NSU, the recipient's confirmation of the
// operation, the declaration that the shop took no part in it, the full XML
// downloaded by its key and turned into an open purchase, and a note
// ignored. Errors of the component (certificate, communication, an answer
// the service did not process) reach the caller.
#include "core/SharedRecords.h"

#include <QDate>
#include <QString>

#include <functional>

class DataSet;

// The data module's list of inbound notes, with its "Situação" column.
DataSet& tbldfe();

enum class SituacaoDFe { Pendentes, Baixadas, Rejeitadas, Todas };
// The list of a period (issue days d1 to d2, the whole of d2) and a
// situation; ignored notes never show.
void FiltrarDFe(DataSet& dfe, const QDate& d1, const QDate& d2, SituacaoDFe situacao);

struct ConsultaDFe {
    int cStat = 0;
    QString xMotivo;
    int novas = 0; // rows appended
};
// F3: one distribution request from the stored last NSU. With 137 or 138
// the answer's last NSU is stored and every summary of an outbound,
// authorized note whose key is not listed yet becomes a row, in one
// transaction; any other answer changes nothing.
ConsultaDFe ConsultarDistribuicaoDFe();

// The recipient's confirmation of the row's operation (135 and 573 count):
// the row becomes manifested and not rejected.
TRetorno_SEFAZ ConfirmarOperacao(int numero);
// The declaration that the shop did not take part (135): the row becomes
// manifested and rejected. The component is set up for the event on its
// own (layout 3.10, the program's `dfe` folder, the environment of the
// fiscal settings).
TRetorno_SEFAZ DesconhecerOperacao(int numero);
// The row's note by its key, asked at most five times until the answer
// holds a document. An authorized note: its XML, status 140, and the row
// downloaded. No document: the answer's status, reason and text.
TRetorno_SEFAZ BaixarXMLPorChave(int numero);

// "ENTER - Carregar compra" (silencioso false) and each row of "Carregar
// todos" (true: no question and no message; rejected and downloaded rows
// are skipped): confirm when not manifested, download, and import through
// temp/compra_nf.xml, deleted afterwards. `titulo` hears the title texts
// (vermelho for the work in progress; an empty text puts the title back).
// True when a purchase was imported.
bool CarregarCompraDFe(int numero, bool silencioso,
                       const std::function<void(const QString& texto, bool vermelho)>& titulo = {});

// "F7 - Ignorar documento": the row leaves every list. False when it is gone.
bool IgnorarDFe(int numero);

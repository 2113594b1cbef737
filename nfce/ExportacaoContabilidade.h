#pragma once
// The month's fiscal files for the accountant: the NFC-e (with their
// cancellations and voided numbers when asked), the NF-e and the purchases'
// NF-e of a period, copied from the data folder's `xml\nfce`, `xml\nfe` and
// `xml\compras` into work folders under the program folder (`xml_temp\vendas`,
// `xml_temp\NFe`, `xml_temp\compras`), packed into zip volumes of at most 500
// files, with the PDF list of the period's NFC-e; optionally copied into the
// saved-copies folder and e-mailed, each mail sent recorded in `fechamentos`.
// The form Tfrmemailcontab runs it with its period and boxes; it talks to no
// one itself: the form (or the tool) shows what the result says.
#include "core/RowSet.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// What became of the e-mail.
enum class EmailContabilidade {
    NaoPedido, // saving only
    SemDestinatario, // "Falta email do destinatário !": nothing sent, no row
    Enviado, // sent and recorded in `fechamentos`
    Falhou, // "Falha no envio do email !": no row
};

struct ResultadoExportacao {
    // The volumes made by this run (NFC-e, NF-e, purchases, in that order),
    // then the PDF when it was written: what is attached and saved.
    QStringList anexos;
    QString pdf; // empty when it could not be written
    QString pasta; // the saved-copies folder; empty when not saving
    // File names of rows that were not copied: a plain name whose file is
    // missing (or empty), or a name with a folder part.
    QStringList ignorados;
    EmailContabilidade email = EmailContabilidade::NaoPedido;
    QString erroEmail; // the transport's text when the mail failed
};

class ExportacaoContabilidade {
public:
    QDate inicio, fim; // the period (dti, dtf)
    QString destinatario; // the accountant's address
    bool incluirCancelamentos = true; // cbincluircancelamentos
    bool incluirInutilizacoes = true; // cbinutiliza
    // Told each step's caption before it runs ("Calculando o valor de venda
    // por CFOP...", ...).
    std::function<void(const QString& passo)> aoPasso;

    // Runs the export. Throws only for what leaves it unable to go on (a
    // work folder or a volume that cannot be written, a database error).
    ResultadoExportacao Exportar(bool salvar, bool enviar);

    // The sales by CFOP of the period (step 2), kept for the PDF.
    RowSet qrrelcont;

    // The captions of the steps.
    static inline const QString kPassoCFOP = QStringLiteral("Calculando o valor de venda por CFOP...");
    static inline const QString kPassoVendas = QStringLiteral("Salvando XMLs de vendas");
    static inline const QString kPassoCompras = QStringLiteral("Salvando XMLs de Compras");
    static inline const QString kPassoZip = QStringLiteral("Zipando arquivos...");
    static inline const QString kPassoAnexos = QStringLiteral("Anexando arquivos no E-mail...");
    static inline const QString kPassoEnvio = QStringLiteral("Enviando e-mail...");

private:
    void passo(const QString& texto);
    // Copies `arquivo` of the data folder's `origem` (as "xml\nfce") to
    // destino/nomeDestino (nomeDestino empty: the same name).
    void copia(const QString& origem, const QString& arquivo, const QString& destino, const QString& nomeDestino = {});
    void copiaNFCe(const QString& vendas);
    void copiaNFe(const QString& pastaNFe, const QString& temp);
    void copiaCompras(const QString& compras);
    QString sufixo() const; // YYYY-MM_CNPJ
    void enviaEmail(ResultadoExportacao& r);

    QStringList ignorados_;
};

// The first and the last day of a month ("01/" and the month's last day,
// the Gregorian leap-year rule for February).
QPair<QDate, QDate> PeriodoDoMes(int ano, int mes);

// A file name read from a row may be copied only when it is a plain name:
// not empty, no folder part ("/", "\", a drive's ":"), not "." or "..".
bool NomeDeArquivoSimples(const QString& nome);

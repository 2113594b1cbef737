/*
 * Puts the printing code on the shell: documents and production guides are written out as text,
 * while labels and text files are really sent to a printer. Routines that read a program folder
 * open it through a ProgramDatabases object, which has to stay alive until the document is built.
 * The argument count is checked at registration level before a handler indexes its arguments,
 * except in ImprimirTexto, which checks its own.
 */
#include "tools/qvtool/PrintingCommands.h"

#include "core/Windows1252.h"
#include "platform/escpos/PosPrinter.h"
#include "platform/escpos/RawText.h"
#include "platform/rawspool/RawSpooler.h"
#include "fiscal/base/QvException.h"
#include "printing/DocumentosVenda.h"
#include "printing/Etiquetas.h"
#include "printing/GuiasProducao.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/EnvioRaw.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QString>
#include <QStringList>

#include <map>
#include <ostream>

namespace qvtool {

namespace {

// Reads an optional argument: padrao when it is absent, otherwise a whole number from 0 to maximo
// inclusive. With a maximum of 10, "10" passes while "11", "-1" and an empty argument are refused.
int Indice(const Args& a, std::size_t i, int padrao, int maximo, const char* nome)
{
    if (a.size() <= i)
        return padrao;
    bool ok = false;
    const int v = QString::fromStdString(a[i]).toInt(&ok);
    if (!ok || v < 0 || v > maximo)
        throw UsageError{std::string(nome) + " inválido: " + a[i]};
    return v;
}

// The optional arguments go by position, so giving the page also means giving the model and the
// columns. The driver is fully set up before the first line is converted.
int ImprimirTexto(const Args& a, std::ostream& out, std::ostream& err)
{
    requireArgs(a, 2, 5);
    qvescpos::PosPrinter driver;
    qvescpos::Modelo modelo;
    ModeloDoIndice(Indice(a, 2, 4, 10, "modelo"), modelo);
    driver.setModelo(modelo);
    driver.setColunas(Indice(a, 3, 48, 255, "colunas"));
    qvescpos::PaginaCodigo pagina;
    PaginaDoIndice(Indice(a, 4, kIndicePaginaPadrao, 6, "página"), pagina); // not given: the program's (850)
    driver.setPaginaCodigo(pagina);
    QString texto = decodeTextFile(QByteArray::fromStdString(readFileArgument(a[0])));
    // Line ends are unified first so that no CR is left at the end of a line after the split.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops one final line break, which would otherwise add an empty line: "a\nb\n" gives two
    // lines and not three. Further blank lines at the end are kept and printed.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    // All lines are gathered into one buffer so that they leave as a single job.
    QByteArray dados;
    for (const QString& linha : texto.split(u'\n'))
        dados += driver.Converter(linha) + "\r\n";
    return EnviarRaw(a[1], QStringLiteral("TA - NFC-e - Doc."), dados, out, err);
}

// Zero and negative numbers pass; only text that is not a whole number is refused.
int Numero(const std::string& texto)
{
    bool ok = false;
    const int n = QString::fromStdString(texto).toInt(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + texto + "\""};
    return n;
}

void Linhas(const QStringList& linhas, std::ostream& out)
{
    for (const QString& l : linhas)
        out << l.toStdString() << '\n';
}

// The lines of one receipt-printer document of a program folder's databases,
// as built (with the printer tags), without printing.
int Documento(const Args& a, std::ostream& out, std::ostream&)
{
    // The document functions take nothing but the number, so the folder reaches them through what
    // this object opens and not through the call.
    const ProgramDatabases bancos(QString::fromStdString(a[0]));
    const int numero = Numero(a[2]);
    // The functions share one signature, number in and lines out. A new document needs an entry
    // here and its name in the usage text below.
    const std::map<std::string, QStringList (*)(int)> documentos = {
        {"orcamento", LinhasOrcamento},
        {"pedido", LinhasPedidoEncomenda},
        {"carne", LinhasCarne},
        {"romaneio", LinhasRomaneioEntrega},
        {"cancelamento", LinhasComprovanteCancelamento},
    };
    const auto d = documentos.find(a[1]);
    if (d == documentos.end())
        throw UsageError{"unknown document: " + a[1]};
    Linhas(d->second(numero), out);
    return 0;
}

// The production guides of a tab batch, a sale or an order: each guide's
// name and printer, then its lines.
int GuiasProducao(const Args& a, std::ostream& out, std::ostream&)
{
    const ProgramDatabases bancos(QString::fromStdString(a[0]));
    // Going through an integer checks the text and also normalises it, so "007" is passed on as
    // "7".
    const QString numero = QString::number(Numero(a[2]));
    TLista_Guia_Producao lista;
    // Only comanda uses the fourth argument, with 1 when it is absent; the other two kinds ignore
    // it.
    if (a[1] == "comanda")
        ImprimirGuiaProducaoComanda(numero, QString::number(Numero(a.size() > 3 ? a[3] : "1")), lista);
    else if (a[1] == "venda")
        ImprimirGuiaProducaoVenda(numero, lista);
    else if (a[1] == "pre")
        ImprimirGuiaProducaoPre(numero, lista);
    else
        throw UsageError{"unknown document: " + a[1]};
    for (const TGuia_Producao& g : lista) {
        // A guide without lines gets no heading either, so the output can be empty and the exit
        // code still 0.
        if (g.linhas.isEmpty())
            continue;
        out << "# " << g.documento_nome.toStdString() << " -> " << g.impressora.toStdString() << '\n';
        Linhas(g.linhas, out);
    }
    return 0;
}

// One label layout printed for a product (through the label printer named
// in the arguments); the catalogue is seeded first.
int Etiqueta(const Args& a, std::ostream& out, std::ostream& err)
{
    const ProgramDatabases bancos(QString::fromStdString(a[0]));
    const QString impressora = QString::fromStdString(a[4]);
    // The function holds its own copy of the printer name, so it does not depend on this call's
    // locals. An empty function replaces it after printing and after an EQvException.
    InstalarPortaEtiquetadora([impressora] { return impressora; });
    try {
        // The product is the only label source filled in; the other two are left without a value.
        ImprimirEtiqueta(Numero(a[1]), FontesEtiqueta{Numero(a[2]), std::nullopt, std::nullopt}, Numero(a[3]));
    } catch (const qvfiscal::EQvException& e) {
        InstalarPortaEtiquetadora({});
        err << e.what() << '\n';
        return 1;
    }
    InstalarPortaEtiquetadora({});
    out << "ok\n";
    return 0;
}

} // namespace

void registerPrintingCommands(CommandRegistry& registry)
{
    registry.add({"ImprimirEtiqueta", "<program folder> <etiqueta> <produto> <copias> <impressora>",
                  "prints a label layout for a product on a label printer (CUPS queue or device) as one raw job",
                  [](const Args& a, std::ostream& out, std::ostream& err) {
                      requireArgs(a, 5, 5);
                      return Etiqueta(a, out, err);
                  }});
    registry.add({"Documento", "<program folder> <orcamento|pedido|carne|romaneio|cancelamento> <numero>",
                  "the lines of a quote, order voucher, booklet, delivery list or cancellation voucher",
                  [](const Args& a, std::ostream& out, std::ostream& err) {
                      requireArgs(a, 3, 3);
                      return Documento(a, out, err);
                  }});
    registry.add({"GuiasProducao", "<program folder> <comanda|venda|pre> <numero> [pedido]",
                  "the production guides of a tab batch, a sale or an order that this workstation prints",
                  [](const Args& a, std::ostream& out, std::ostream& err) {
                      requireArgs(a, 3, 4);
                      return GuiasProducao(a, out, err);
                  }});
    addOneLineCommand(registry, "DecodificarComando", "<texto>",
                      "the bytes of a printer command text (\"27#64\") in hexadecimal", 1, 1, [](const Args& a) {
                          // toHex writes two digits per byte with a blank between them, so bytes
                          // 27 and 64 show as "1b 40".
                          return qvescpos::BytesDaLinha(DecodificarComandoImpressora(QString::fromStdString(a[0])))
                              .toHex(' ')
                              .toStdString();
                      });
    registry.add({"ImprimirTexto",
                  "<linhas.txt> <impressora|arquivo> [modelo 0-10] [colunas] [página 0-6, 2 (850) when not given]",
                  "prints a text file's lines (with printer tags) as one raw job", ImprimirTexto});
}

} // namespace qvtool

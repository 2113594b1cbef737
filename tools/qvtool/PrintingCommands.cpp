#include "tools/qvtool/PrintingCommands.h"

#include "core/Windows1252.h"
#include "platform/escpos/PosPrinter.h"
#include "platform/escpos/RawText.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/EnvioRaw.h"

#include <QString>
#include <QStringList>

#include <ostream>

namespace qvtool {

namespace {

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

int ImprimirTexto(const Args& a, std::ostream& out, std::ostream& err)
{
    requireArgs(a, 2, 5);
    qvescpos::PosPrinter driver;
    qvescpos::Modelo modelo;
    ModeloDoIndice(Indice(a, 2, 4, 10, "modelo"), modelo);
    driver.setModelo(modelo);
    driver.setColunas(Indice(a, 3, 48, 255, "colunas"));
    qvescpos::PaginaCodigo pagina;
    PaginaDoIndice(Indice(a, 4, 0, 6, "página"), pagina);
    driver.setPaginaCodigo(pagina);
    QString texto = decodeTextFile(QByteArray::fromStdString(readFileArgument(a[0])));
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    QByteArray dados;
    for (const QString& linha : texto.split(u'\n'))
        dados += driver.Converter(linha) + "\r\n";
    return EnviarRaw(a[1], QStringLiteral("TA - NFC-e - Doc."), dados, out, err);
}

} // namespace

void registerPrintingCommands(CommandRegistry& registry)
{
    addOneLineCommand(registry, "DecodificarComando", "<texto>",
                      "the bytes of a printer command text (\"27#64\") in hexadecimal", 1, 1, [](const Args& a) {
                          return qvescpos::BytesDaLinha(DecodificarComandoImpressora(QString::fromStdString(a[0])))
                              .toHex(' ')
                              .toStdString();
                      });
    registry.add({"ImprimirTexto", "<linhas.txt> <impressora|arquivo> [modelo 0-10] [colunas] [página 0-6]",
                  "prints a text file's lines (with printer tags) as one raw job", ImprimirTexto});
}

} // namespace qvtool

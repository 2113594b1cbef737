/*
 * Turns what a grid displays into a file, as semicolon-separated text or as spreadsheet XML. Two
 * builders return the whole content as bytes and touch no file; the two export functions ask for a
 * name, pass the bytes to a shared writer and tell the operator how it went. Both builders take
 * their columns from the same helper, so they agree on which appear and in what order. A write
 * failure leaves the CSV export as an exception, while the spreadsheet export turns it into a
 * message.
 */
#include "core/ui/GridExport.h"

#include "core/ui/Alerts.h"
#include "core/DataSetModel.h"
#include "core/EInOutError.h"
#include "core/PrivateFiles.h"
#include "core/TextRoutines.h"
#include "core/ui/FileDialogs.h"
#include "core/Windows1252.h"
#include "platform/sound/Sound.h"

#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QXmlStreamWriter>

namespace {

// Model columns in the order the grid shows them, hidden ones left out.
QList<int> colunasVisiveis(const QTableView& grade)
{
    QList<int> colunas;
    const QHeaderView* header = grade.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks screen positions and turns each into the model's column number: when column 2 was
        // dragged to the front, position 0 gives 2 and that column is written first.
        const int logical = header->logicalIndex(visual);
        if (!grade.isColumnHidden(logical))
            colunas << logical;
    }
    return colunas;
}

QString titulo(const QTableView& grade, int coluna)
{
    return grade.model()->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString texto(const QTableView& grade, int linha, int coluna)
{
    // Takes the text the model gives for display, not the raw value, and counts rows as the model
    // does.
    const QAbstractItemModel* m = grade.model();
    return m->data(m->index(linha, coluna), Qt::DisplayRole).toString();
}

// XML 1.0 has no place for most control characters.
QString textoXml(QString s)
{
    // Each forbidden character becomes one space, so the length stays the same: "A", U+0001, "B"
    // comes out as "A B". Tab, line feed and carriage return are allowed and stay.
    for (QChar& c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return s;
}

void deixaNoUltimoRegistro(const QTableView& grade)
{
    // The cast gives null both for a grid without a model and for another kind of model; such
    // grids are left as they stand.
    if (auto* model = qobject_cast<DataSetModel*>(grade.model()); model && model->dataSet())
        model->dataSet()->Last();
}

// The shop's data: the owner's only.
void gravaArquivo(const QString& arquivo, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any of the three steps leaves an existing file as it was. A short write counts as a failure
    // too.
    QSaveFile f(arquivo);
    if (!PrivateFiles::open(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError::writing(arquivo, f.errorString());
}

} // namespace

QByteArray TextoCSVDaGrade(const QTableView& grade)
{
    QString csv;
    // No model gives zero bytes, not even a line end.
    if (!grade.model())
        return {};
    const QList<int> colunas = colunasVisiveis(grade);
    // The separator follows each caption, the last one included, so two visible columns make two
    // semicolons before the line end.
    for (int c : colunas)
        csv += CampoCSV(titulo(grade, c)) + QLatin1Char(';');
    csv += QStringLiteral("\r\n");
    // Each value between apostrophes (the leading one keeps a spreadsheet
    // from taking "=..." for a formula), quoted as RFC 4180 asks when it
    // holds the separator, a quote or a line break.
    for (int linha = 0; linha < grade.model()->rowCount(); ++linha) {
        // An empty display text still goes out as two apostrophes and a separator, so each row
        // keeps as many fields as the caption line.
        for (int c : colunas)
            csv += CampoCSV(QLatin1Char('\'') + texto(grade, linha, c) + QLatin1Char('\'')) + QLatin1Char(';');
        csv += QStringLiteral("\r\n");
    }
    return encodeWindows1252(csv);
}

QByteArray PlanilhaXmlDaGrade(const QTableView& grade)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Tells Office that this XML belongs to Excel.
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // The same namespace is declared as default and with a prefix because a default namespace does
    // not cover attributes: Name and Type need "ss:". Both declarations come before the first
    // element, so they land on Workbook.
    xml.writeDefaultNamespace(ss);
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Planilha1"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    auto linha = [&](const QStringList& textos) {
        xml.writeStartElement(ss, QStringLiteral("Row"));
        for (const QString& t : textos) {
            xml.writeStartElement(ss, QStringLiteral("Cell"));
            xml.writeStartElement(ss, QStringLiteral("Data"));
            // Typing every cell as String keeps the text as displayed; "007" does not turn into
            // the number 7.
            xml.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
            xml.writeCharacters(textoXml(t));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    };
    // Without a model the result is still a well-formed workbook, with an empty table.
    if (grade.model()) {
        const QList<int> colunas = colunasVisiveis(grade);
        QStringList titulos;
        for (int c : colunas)
            titulos << titulo(grade, c);
        linha(titulos);
        for (int r = 0; r < grade.model()->rowCount(); ++r) {
            QStringList textos;
            for (int c : colunas)
                textos << texto(grade, r, c);
            linha(textos);
        }
    }
    // Also closes Table, Worksheet and Workbook, which have no end call of their own.
    xml.writeEndDocument();
    return bytes;
}

void ExportaCSV(QTableView& grade)
{
    const QString nome = SalvaArquivo(QString(), QStringLiteral("Arquivos CSV|*.CSV"));
    if (nome.isEmpty())
        return;
    const QString arquivo = nome + QStringLiteral(".csv");
    // An exception here skips both the move to the last record and the success message.
    gravaArquivo(arquivo, TextoCSVDaGrade(grade));
    deixaNoUltimoRegistro(grade);
    MostraAlerta(QStringLiteral("Os dados foram exportados para ") + arquivo, 0);
}

void ExportaExcel(QTableView& grade)
{
    const QString nome = SalvaArquivo(QString(), QStringLiteral("Planilha do EXCEL|*.XLS"));
    if (nome.isEmpty())
        return;
    const QString arquivo = nome + QStringLiteral(".xls");
    bool gravou = false;
    // Building the XML is inside the try as well, so a standard exception from either step leads
    // to the failure text. The flag turns true only once the file is committed.
    try {
        gravaArquivo(arquivo, PlanilhaXmlDaGrade(grade));
        gravou = true;
    } catch (const std::exception&) {}
    currentSound().beep();
    MostraAlerta(gravou ? QStringLiteral("Os dados foram exportados para ") + arquivo
                        : QStringLiteral(" Não foi possível gerar o arquivo. Verifique se o EXCEL está instalado !"),
                 0);
}

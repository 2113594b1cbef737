/*
 * Turns a page document into PDF bytes through QPdfWriter, leaving the drawing to renderDocument.
 * The overloads for a file and a stream both end in the QIODevice one, which sets up the writer
 * and its metadata. They differ in where the bytes go and in how a failed output is noticed.
 */
#include "platform/report/PdfOutput.h"

#include "platform/report/PageRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>

#include <stdexcept>

namespace qvreport {

namespace {

QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

// Keywords travel in the document's XMP metadata (with the title), which is
// what the writer offers for them.
QByteArray xmpMetadata(const PageDocument& doc)
{
    // Title and keywords are escaped because characters such as & or < would break the XML. The
    // three values go through a single arg call, so a title that itself contains "%2" is not
    // filled in again.
    const QString xmp =
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                       "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                       "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                       "<pdf:Keywords>%2</pdf:Keywords>\n"
                       "<pdf:Producer>%3</pdf:Producer>\n"
                       "<xmp:CreatorTool>%3</xmp:CreatorTool>\n"
                       "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(xmlEscaped(doc.title), xmlEscaped(doc.keywords), QString::fromLatin1(kPdfCreator));
    return xmp.toUtf8();
}

void write(const PageDocument& doc, QPdfWriter& writer, bool progress)
{
    // Must precede renderDocument, which takes its scale from the writer's resolution: 96 dpi
    // makes it 1.
    writer.setResolution(static_cast<int>(kReportDpi));
    writer.setTitle(doc.title);
    writer.setCreator(QString::fromLatin1(kPdfCreator));
    writer.setDocumentXmpMetadata(xmpMetadata(doc));
    renderDocument(doc, writer, progress);
}

} // namespace

void writePdf(const PageDocument& doc, QIODevice& device, bool progress)
{
    QPdfWriter writer(&device);
    write(doc, writer, progress);
}

void writePdf(const PageDocument& doc, const QString& fileName, bool progress)
{
    // Truncating discards an existing file's content before the first page is drawn, so a failure
    // while rendering does not leave the old file in place.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(
            QStringLiteral("Erro de E/S ao gravar o arquivo %1: %2").arg(fileName, file.errorString()).toStdString());
    writePdf(doc, file, progress);
    // Closing flushes what is still buffered, so a failure such as a full disk may show only now;
    // the error is therefore read after it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Erro de E/S ao gravar o arquivo %1: %2").arg(fileName, file.errorString()).toStdString());
}

void writePdf(const PageDocument& doc, std::ostream& stream, bool progress)
{
    // The PDF is built in memory first, so an exception during rendering leaves the stream
    // untouched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writePdf(doc, buffer, progress);
    const QByteArray& bytes = buffer.data();
    stream.write(bytes.constData(), bytes.size());
    if (!stream)
        throw std::runtime_error("Não foi possível gravar o PDF no fluxo");
}

} // namespace qvreport

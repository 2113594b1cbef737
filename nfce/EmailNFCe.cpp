/*
 * Turns a note number into a filled mail window, going through the database, the stored XML and
 * the shared fiscal component. Each step up to the XML copy can end the work with false before a
 * window appears. The loaded note then supplies the attachments' content, the file name and the QR
 * code link. Whatever note the component held before is lost.
 */
#include "nfce/EmailNFCe.h"

#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "payments/udmfiscal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// The stored file name of the note's authorized XML; empty when the note
// was not transmitted (or the number is not a number).
QString ArquivoAutorizado(const QString& numero)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 15 " gives 15, while "15a" or an empty text ends
    // without a database query.
    const qlonglong n = numero.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    return dm()
        .dbdados
        .SelectValue(
            QStringLiteral("select arquivo_XML_Enviado from nfce where nfce_numero=? and NFCe_Transmitida=true"), {n})
        .toString()
        .trimmed();
}

} // namespace

QString LinkQRCode(const QString& qrCode)
{
    // Escaping keeps a quote in the address from closing the attribute early; "x?a=1&b=2" is
    // written as "x?a=1&amp;b=2".
    return QStringLiteral("<a href=\"") + qrCode.toHtmlEscaped() + QStringLiteral("\">Ver QRCode</a>");
}

bool EnviarEmailNFCe(const QString& numero)
{
    // Looked up before configuring, so an untransmitted note leaves the component untouched.
    const QString arquivo = ArquivoAutorizado(numero);
    if (arquivo.isEmpty())
        return false;
    ConfigurarNFCe();
    qvfiscal::TQvNFe& nfce = dmfiscal().nfce();
    const QString texto = LeTextoServidor(PastaXMLNFCe(), arquivo);
    // The order matters: an empty text is never parsed, and the count is checked before Items(0)
    // is used.
    if (texto.isEmpty() || !nfce.NotasFiscais().LoadFromString(texto.toStdString()) || nfce.NotasFiscais().Count() == 0)
        return false;
    qvfiscal::NotaFiscal& nota = nfce.NotasFiscais().Items(0);
    const std::string chave = nota.NumID();
    // The key becomes a file name below, so it is checked before a path is built from it.
    if (!ChaveNFCeValida(chave))
        return false;

    const QString temp = ProgramFolder::file(QStringLiteral("temp"));
    QDir().mkpath(temp);
    QStringList anexos;
    const QString xml = temp + u'/' + QString::fromStdString(chave) + QStringLiteral(".xml");
    if (!GravaBytesNoArquivo(nota.XMLOriginal(), xml))
        return false;
    anexos << xml;
    // Without a report object the mail carries the XML alone. The folder is set before the PDF is
    // made, and its name is read only afterwards.
    if (qvfiscal::TQvDFeDANFeReport* danfece = dmfiscal().danfece()) {
        nfce.SetDANFE(danfece);
        danfece->SetNomeDocumento("");
        danfece->SetPathPDF(temp.toStdString());
        nota.ImprimirPDF();
        anexos << QString::fromStdString(danfece->ArquivoPDF());
    }

    const SistemaSettings sistema(dm().dbdados);
    Tfrmemailnfce composer(ModalDialogs::mainWindow());
    composer.arquivos_anexo = anexos;
    composer.assunto = QStringLiteral("QRCOde - XML e PDF da NFCe Nro. ") + numero + QStringLiteral(" - ")
                       + sistema.text(QStringLiteral("cnpj")).trimmed() + u' '
                       + sistema.text(QStringLiteral("razao")).trimmed();
    composer.cliente.clear();
    composer.edtemail->clear();
    composer.painel->setText(QStringLiteral("NFCe"));
    composer.texto_oculto = LinkQRCode(QString::fromStdString(nota.NFe().infNFeSupl.qrCode));
    // The window's outcome is not looked at: true is returned even if the operator closes it
    // without sending.
    ModalDialogs::exec(composer, {composer.windowTitle(), composer.assunto});
    return true;
}

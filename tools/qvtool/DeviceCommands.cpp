// PinPadAbecs: the pin pad on the port opened, its capabilities asked, an
// image loaded as the logo and shown, the pin pad closed, each command
// printed with its status. ExportarBalanca: the item files of a scale model
// written for a program folder's catalogue, as the export screen writes them.
#include "tools/qvtool/DeviceCommands.h"

#include "payments/ImagemPinPad.h"
#include "platform/pinpad/AbecsPinPad.h"
#include "platform/pinpad/AbecsProtocol.h"
#include "products/ubalancas.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QImage>

#include <ostream>

namespace qvtool {

namespace {

// Runs the whole exchange in one pass: open, ask capabilities, load the image, show it, close.
// Result 0 means the image was sent and shown; 1 means the pin pad can't show images or a
// PinPadError was raised, with the reason on the error stream.
int PinPadAbecs(const Args& a, std::ostream& out, std::ostream& err)
{
    requireArgs(a, 2, 2);
    // The image is read before the port is opened, so a wrong file name ends the command without
    // touching the device.
    const QImage imagem(QString::fromStdString(a[1]));
    if (imagem.isNull())
        throw UsageError{"not an image: \"" + a[1] + "\""};
    qvpinpad::AbecsPinPad pinpad;
    pinpad.Configuracao.Port = QString::fromStdString(a[0]);
    // Set before the pin pad is enabled, so the answers to the opening commands are printed too.
    // The status is padded to three digits, 7 becoming "007", and its name follows only when there
    // is one. The lambda holds a reference to out, which outlives the pin pad object.
    pinpad.OnResposta = [&out](const QByteArray& comando, int status) {
        const QString nome = qvpinpad::abecs::NomeDoStatus(status);
        out << comando.toStdString() << ' ' << QString::number(status).rightJustified(3, u'0').toStdString()
            << (nome.isEmpty() ? "" : " " + nome.toStdString()) << '\n';
    };
    try {
        pinpad.SetEnabled(true);
        const qvpinpad::PinPadCapacidades cap = pinpad.GetPinPadCapabilities();
        QStringList tipos;
        // Pairs each capability flag with its label; the loop keeps the supported ones, so a
        // device with PNG and GIF prints media=PNG,GIF.
        const std::pair<bool, const char*> midias[] = {
            {cap.MidiaPNG, "PNG"}, {cap.MidiaJPG, "JPG"}, {cap.MidiaGIF, "GIF"}};
        for (const auto& [tem, nome] : midias)
            if (tem)
                tipos << QLatin1String(nome);
        out << "display=" << cap.DisplayGraphicRows << 'x' << cap.DisplayGraphicCols
            << " media=" << tipos.join(u',').toStdString() << '\n';
        // A text that isn't empty is the reason why no image can be shown. It ends the command
        // with 1, and this early return has to close the pin pad itself.
        if (const QString sem = PinPadSemImagem(cap); !sem.isEmpty()) {
            err << sem.toStdString() << '\n';
            pinpad.SetEnabled(false);
            return 1;
        }
        const MidiaPinPad midia = ImagemParaPinPad(imagem, cap);
        // The conversion depends on the capabilities just read, so it can't move before them. DSI
        // names the media by the same string it was loaded under; change both together.
        pinpad.LoadMedia(QStringLiteral("logo_cabecalho.bmp"), midia.dados, midia.tipo);
        pinpad.DSI(QStringLiteral("logo_cabecalho.bmp"));
        pinpad.SetEnabled(false);
    } catch (const qvpinpad::PinPadError& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

// A model by its position in the list (0 to 8) or its name ("Toledo MGV6").
ModeloCargaBalanca Modelo(const std::string& texto)
{
    // Blanks around the text are dropped, and the name is compared without regard to case, so "
    // toledo mgv6 " finds the same model as "Toledo MGV6".
    const QString t = QString::fromStdString(texto).trimmed();
    for (int i = 0; i < kModelosCargaBalanca; ++i) {
        const auto m = static_cast<ModeloCargaBalanca>(i);
        if (t == QString::number(i) || t.compare(NomeModeloCargaBalanca(m), Qt::CaseInsensitive) == 0)
            return m;
    }
    throw UsageError{"not a scale model (0 to 8, or its name): \"" + texto + "\""};
}

int ExportarBalanca(const Args& a, std::ostream& out, std::ostream& err)
{
    requireArgs(a, 3, 3);
    const ModeloCargaBalanca modelo = Modelo(a[1]);
    // The model is checked before the databases are opened. This object isn't used by name again,
    // but it has to stay in scope until the export is done.
    const ProgramDatabases bancos(QString::fromStdString(a[0]));
    ExportacaoBalanca e;
    try {
        e = ExportaBalanca(modelo, QString::fromStdString(a[2]));
    } catch (const std::exception& ex) {
        err << ex.what() << '\n';
        return 1;
    }
    // Products without a scale code are listed on the error stream as a warning; they don't change
    // the exit code.
    for (const QString& produto : e.semCodigo)
        err << "sem codigo de balanca: " << produto.toStdString() << '\n';
    for (const QString& arquivo : e.arquivos)
        out << arquivo.toStdString() << '\n';
    // Success is judged by the files alone: one file written gives 0 even with products listed
    // above, and no file gives 1.
    return e.arquivos.isEmpty() ? 1 : 0;
}

} // namespace

void registerDeviceCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "PinPadAbecs", PinPadAbecs);
    addUiCommand(registry, "ExportarBalanca", ExportarBalanca);
}

} // namespace qvtool

/*
 * Prints a consumer note either as printer bytes or as a PDF. The first routine lets the
 * receipt-printer driver write to a temporary file and then sends those bytes to the chosen
 * target. The second builds a roll or A4 report, links it to the note component and writes the PDF
 * straight to the named file. In both, the note is loaded before the print-out is linked, and the
 * link is removed before the routine ends normally.
 */
#include "tools/qvtool/DANFeCommands.h"

#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFCeFortes.h"
#include "fiscal/printouts/QvNFeDANFCeFortesA4.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "printing/TextPrinting.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/EnvioRaw.h"

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace qvtool {

namespace {

// A missing or empty argument gives padrao, so a later argument can be given while this one is
// left as "". Text that is no number leaves v at -1, which is refused only because both callers
// have a minimum of 0 or more.
int Numero(const Args& a, std::size_t i, int padrao, int minimo, int maximo, const char* nome)
{
    if (a.size() <= i || a[i].empty())
        return padrao;
    int v = -1;
    try {
        v = std::stoi(a[i]);
    } catch (const std::exception&) {}
    if (v < minimo || v > maximo)
        throw UsageError{std::string(nome) + " inválido: \"" + a[i] + "\""};
    return v;
}

// The DANFCe of a note file through the program's receipt-printer
// print-out and driver (with their design values), its bytes sent raw to a
// CUPS queue, a device ("/dev/..."), a file (a name with "/") or standard
// output ("-").
int DANFCeESCPOS(const Args& a, std::ostream& out, std::ostream& err)
{
    requireArgs(a, 2, 5);
    qvescpos::Modelo modelo = qvescpos::Modelo::EscPosEpson;
    ModeloDoIndice(Numero(a, 2, 4, 0, 10, "modelo"), modelo);
    const int colunas = Numero(a, 3, 48, 20, 255, "colunas");
    if (a.size() > 4 && a[4] != "resumido")
        throw UsageError{"the last argument is resumido: \"" + a[4] + "\""};
    qvfiscal::TQvNFe nfe;
    if (!nfe.NotasFiscais().LoadFromFile(a[0]))
        throw std::runtime_error("not a note: " + a[0]);
    // The installation comes before the two lookups below, whose results are dereferenced at once.
    // If the registered print-out is of another type, the reference cast throws std::bad_cast and
    // dispatch reports it with exit code 1.
    qvfiscal::InstalarImpressosFiscais();
    qvescpos::PosPrinter& impressora = *qvfiscal::ImpressoraDANFCe();
    auto& danfce =
        dynamic_cast<qvfiscal::TQvNFeDANFeESCPOS&>(*qvfiscal::RegistroImpressosFiscais::Impresso("danfece_ESC_POS"));
    QTemporaryDir pasta;
    // The port is a file in a temporary folder, so the driver produces the same kind of output for
    // every target. The folder goes when the routine returns, which is why the bytes are read into
    // memory first.
    impressora.Porta = pasta.filePath(QStringLiteral("danfce.txt"));
    impressora.setModelo(modelo);
    impressora.setColunas(colunas);
    nfe.SetDANFE(&danfce);
    impressora.Ativar();
    if (a.size() > 4)
        nfe.NotasFiscais().ImprimirResumido();
    else
        nfe.NotasFiscais().Imprimir();
    // The port is closed before the file is opened for reading below.
    impressora.Desativar();
    nfe.SetDANFE(nullptr);
    QFile arquivo(impressora.Porta);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("the driver wrote no file");
    const QByteArray dados = arquivo.readAll();
    if (a[1] == "-") {
        // Written with an explicit length, because printer commands may contain zero bytes.
        out.write(dados.constData(), dados.size());
        return 0;
    }
    return EnviarRaw(a[1], QStringLiteral("DANFCe"), dados, out, err);
}

} // namespace

void registerDANFCeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "DANFCeESCPOS", DANFCeESCPOS);
    addUiCommand(registry, "DANFCe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 6);
        const std::string layout = a.size() > 2 ? a[2] : "80mm";
        if (layout != "80mm" && layout != "a4")
            throw UsageError{"the layout is 80mm or a4: \"" + layout + "\""};
        // A missing mode and "normal" both become the empty string, the value that selects the
        // last branch of the printing below.
        const std::string modo = a.size() > 4 && a[4] != "normal" ? a[4] : "";
        if (!modo.empty() && modo != "resumido" && modo != "cancelado")
            throw UsageError{"the mode is normal, resumido or cancelado: \"" + modo + "\""};
        const bool qrLateral = a.size() > 5 && a[5] == "qrlateral";
        // Any sixth argument other than qrlateral is refused, and so is qrlateral together with
        // a4.
        if (a.size() > 5 && (!qrLateral || layout != "80mm"))
            throw UsageError{"qrlateral is a switch of the 80mm layout: \"" + a[5] + "\""};
        qvfiscal::TQvNFe nfe;
        if (!nfe.NotasFiscais().LoadFromFile(a[0]))
            throw std::runtime_error("not a note: " + a[0]);
        std::unique_ptr<qvfiscal::DANFCeRelatorio> danfce;
        if (layout == "a4") {
            danfce = std::make_unique<qvfiscal::TQvNFeDANFCeFortesA4>();
        } else {
            // Held by its own type while the roll-only settings are made, then moved into the base
            // pointer that the rest of the routine uses.
            auto bobina = std::make_unique<qvfiscal::TQvNFeDANFCeFortes>();
            bobina->SetFormularioContinuo(true);
            bobina->ImprimeNomeFantasia = true;
            bobina->ImprimeQRCodeLateral = qrLateral;
            // An empty width keeps the report's own, so a mode can follow it. Text that is no
            // number leaves largura at 0 and fails the range test; with a4 the width is not looked
            // at.
            if (a.size() > 3 && !a[3].empty()) {
                int largura = 0;
                try {
                    largura = std::stoi(a[3]);
                } catch (const std::exception&) {}
                if (largura < 100 || largura > 2000)
                    throw UsageError{"the roll width is in pixels (302 for 80 mm): \"" + a[3] + "\""};
                bobina->LarguraBobina = largura;
            }
            danfce = std::move(bobina);
        }
        danfce->MostraPreview = false;
        // Linked as the program links it (the note's own times, computed
        // codes); unlinked before either goes.
        nfe.SetDANFE(danfce.get());
        // Being a destructor, this also runs when something below throws. The object is declared
        // after nfe and danfce, so it is destroyed before both.
        struct Desliga {
            qvfiscal::TQvNFe& nfe;
            ~Desliga() { nfe.SetDANFE(nullptr); }
        } desliga{nfe};
        // The pointer refers to a note held by nfe, so nfe must not be reloaded while it is in
        // use; only the first note is printed.
        const qvfiscal::TNFe* nota = &nfe.NotasFiscais().Items(0).NFe();
        // Opening empties an existing file, so it waits until the arguments are checked and the
        // note is loaded; an error before this point leaves the old file untouched.
        std::ofstream pdf(a[1], std::ios::binary | std::ios::trunc);
        if (!pdf)
            throw std::runtime_error("cannot write " + a[1]);
        if (modo == "resumido") {
            danfce->ImprimirDANFEResumidoPDF(pdf, nota);
        } else if (modo == "cancelado") {
            // The roll prints its short cancelled print-out; A4 its normal
            // layout marked "NF-e CANCELADA".
            danfce->SetCancelada(true);
            if (layout == "a4")
                danfce->ImprimirDANFEPDF(pdf, nota);
            else
                danfce->ImprimirEVENTOPDF(pdf, nota);
        } else {
            danfce->ImprimirDANFEPDF(pdf, nota);
        }
        // Closed before the name is printed, so a caller that reads the name finds the finished
        // file.
        pdf.close();
        out << a[1] << '\n';
        return 0;
    });
}

} // namespace qvtool

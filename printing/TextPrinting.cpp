/*
 * Turns tagged lines into printer bytes and hands them to the raw spooler as one job. A print
 * configures the shared driver from the workstation's settings, renders into cupom.txt while a
 * DriverAtivo holds the port open, then reads that file back and submits it. Labels skip the
 * rendering and send a file that already holds their commands. With no printer set, document lines
 * go to the preview hook when one is installed. The driver, the hooks and the notice switch are
 * function-local statics without locking, so two prints must not overlap.
 */
#include "printing/TextPrinting.h"

#include "printing/GanchosDaImpressao.h"

#include "core/ComputerName.h"
#include "core/Database.h"
#include "core/DailyLog.h"
#include "core/DisplayColumns.h"
#include "core/EInOutError.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"

#include <QFile>

using qvescpos::Modelo;
using qvescpos::PaginaCodigo;
using qvrawspool::EstadoEnvio;
using qvrawspool::ResultadoEnvio;

namespace {

const QString kTrabalhoDocumento = QStringLiteral("TA - NFC-e - Doc.");
const QString kTrabalhoEtiqueta = QStringLiteral("TA40-e - Documento");

// A function-local static is built at the first call, so a hook can be installed at start-up
// whatever the order of initialisation. The other hooks and the driver use the same form.
std::function<void(const QString&)>& aviso()
{
    static std::function<void(const QString&)> a;
    return a;
}

// Silences Avisar alone: while it is true, failures still reach the daily log and the returned
// result.
bool& avisoSuspenso()
{
    static bool suspenso = false;
    return suspenso;
}

void Avisar(const QString& texto)
{
    if (aviso() && !avisoSuspenso())
        aviso()(texto);
}

std::function<QString()>& portaEtiquetadora()
{
    static std::function<QString()> p;
    return p;
}

// Goes through a new PathSettings at each call, so no copy of the port is kept here. A blank port
// counts as no printer in ImprimirNoCupom and TerminalTemImpressora.
QString PortaDoTerminal() { return PathSettings(dm().dblocal).get(PathField::nfce_porta_40); }

std::function<void(const QStringList&)>& previewSemImpressora()
{
    static std::function<void(const QStringList&)> p;
    return p;
}

// The lines as the plain-text model prints them: no tags, rules and feeds
// as text.
QStringList TextoSimples(const QStringList& linhas)
{
    // A driver of its own, so that a preview leaves the model and state of the shared one alone.
    // Only the column count comes from the shared driver, which must therefore be configured
    // before this runs.
    qvescpos::PosPrinter texto;
    texto.setModelo(Modelo::Texto);
    texto.setColunas(ImpressoraTexto().ColunasFonteNormal());
    QString tudo;
    // The appended </lf> puts a line break after each line; the split on CR LF below needs it to
    // get separate lines back.
    for (const QString& linha : linhas)
        tudo += QString::fromLatin1(texto.Converter(linha + QStringLiteral("</lf>"), true, false));
    QStringList saida = tudo.split(QStringLiteral("\r\n"));
    // Drops the blank entries that the last break and closing feeds leave at the end. Blank lines
    // inside the document stay.
    while (!saida.isEmpty() && saida.constLast().trimmed().isEmpty())
        saida.removeLast();
    return saida;
}

// Renders the lines into cupom.txt and sends it to `porta`; with no printer
// set, the lines go to the preview instead.
ResultadoEnvio ImprimirNoCupom(const QStringList& linhas, const QString& porta)
{
    // On this path nothing is rendered or submitted: cupom.txt is not touched and the caller gets
    // a default result.
    if (porta.trimmed().isEmpty() && previewSemImpressora()) {
        previewSemImpressora()(TextoSimples(linhas));
        return {};
    }
    {
        // The inner block ends the activation before the file is read: the destructor calls
        // Desativar, also when a line throws. Sending from inside the block would read cupom.txt
        // while the driver still has it open.
        DriverAtivo ativo(ImpressoraTexto());
        for (const QString& linha : linhas)
            ImpressoraTexto().ImprimirLinha(linha);
    }
    return ImprimirArquivoRaw(ArquivoCupom(), porta);
}

// The daily log must not stop a print (its folder may be missing).
void Registrar(const QString& texto)
{
    try {
        GravaLogDiario(texto);
    } catch (const EInOutError&) {}
}

ResultadoEnvio EnviarArquivo(const QString& arquivo, const QString& impressora, const QString& trabalho)
{
    // Read before anything is sent: a file that cannot be opened throws here, while a spooler
    // failure comes back in the result.
    const QByteArray dados = LerArquivoTexto(arquivo);
    // Only a device line takes the workstation's serial settings; a queue or
    // a network printer needs no settings row (nor a data module).
    const bool serial = impressora.startsWith(QStringLiteral("/dev/")) && impressora == PortaDoTerminal();
    const qvrawspool::LinhaSerial linha = serial ? LinhaSerialDoTerminal() : qvrawspool::LinhaSerial{};
    ResultadoEnvio r = qvrawspool::spooler().submit(impressora, trabalho, dados, linha);
    if (r.ok())
        return r;
    // For an unknown printer the notice stays short and only the log names it. Any other failure
    // gives the printer and the spooler's message in both.
    if (r.estado == EstadoEnvio::ImpressoraNaoEncontrada) {
        Registrar(QStringLiteral("Impressora não encontrada: ") + impressora);
        Avisar(QStringLiteral("Impressora não encontrada"));
    } else {
        Registrar(QStringLiteral("Falha ao imprimir em ") + impressora + QStringLiteral(": ") + r.mensagem);
        Avisar(QStringLiteral("Falha ao imprimir em ") + impressora + QStringLiteral(": ") + r.mensagem);
    }
    return r;
}

// Model indexes are stored as text. Spaces around the number are accepted, so " 7 " gives 7, but
// empty or non-numeric text gives 0, which is a real model (Bematech) and not a mark for "none".
int IndiceDoTexto(const QString& modelo)
{
    bool ok = false;
    const int n = modelo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

bool TerminalTemImpressora() { return !PortaDoTerminal().trimmed().isEmpty(); }

qvescpos::PosPrinter& ImpressoraTexto()
{
    static qvescpos::PosPrinter impressora;
    return impressora;
}

QString ArquivoCupom() { return ProgramFolder::file(QStringLiteral("cupom.txt")); }

bool ModeloDoIndice(int indice, Modelo& modelo)
{
    // The position in this table is the stored index, and Tfrmbuscamodelos lists its names in the
    // same order: row 7 there, Custom Pos, is Modelo::Custom here. Inserting or moving an entry
    // would change what saved settings mean, so both lists can only grow together, at the end.
    static constexpr Modelo kModelos[] = {
        Modelo::EscPosBematech, Modelo::EscPosDaruma, Modelo::EscPosDiebold,  Modelo::EscPosElginVox,
        Modelo::EscPosEpson,    Modelo::Texto,        Modelo::EscPosEpsonP2,  Modelo::Custom,
        Modelo::EscPosStar,     Modelo::EscPosZJiang, Modelo::EscPosGPrinter,
    };
    // On false `modelo` is left as it was, so a caller must test the result before reading it.
    if (indice < 0 || indice >= static_cast<int>(std::size(kModelos)))
        return false;
    modelo = kModelos[indice];
    return true;
}

void ConfigurarImpressoraTexto(int modelo)
{
    const PathSettings path(dm().dblocal);
    // 99 is replaced by the setting's index: the text "4" there gives 4, Epson. If the resulting
    // index is not in the table, setModelo is skipped and the model of the previous configuration
    // stays in force.
    if (modelo == 99)
        modelo = IndiceDoTexto(path.get(PathField::NFCE_modelo_impressora_ESC_POS));
    qvescpos::PosPrinter& p = ImpressoraTexto();
    p.Porta = ArquivoCupom();
    Modelo m;
    if (ModeloDoIndice(modelo, m))
        p.setModelo(m);
    p.setColunas(path.get(PathField::Nao_Fiscal_Qtde_Colunas));
    p.LinhasEntreCupons = path.get(PathField::NFCE_avanco_impressora_ESC_POS);
    AplicarPaginaCodigo();
}

bool PaginaDoIndice(int indice, PaginaCodigo& pagina)
{
    static constexpr PaginaCodigo kPaginas[] = {
        PaginaCodigo::Nenhuma, PaginaCodigo::Pc437, PaginaCodigo::Pc850,  PaginaCodigo::Pc852,
        PaginaCodigo::Pc860,   PaginaCodigo::Utf8,  PaginaCodigo::Pc1252,
    };
    if (indice < 0 || indice >= static_cast<int>(std::size(kPaginas)))
        return false;
    pagina = kPaginas[indice];
    return true;
}

int IndicePaginaCodigoDoTerminal()
{
    const PathSettings path(dm().dblocal);
    // A stored 0 is a choice (no code page) and is kept; only an empty field falls back to 850.
    return path.isEmpty(PathField::IMPRESSORA_Nao_Fiscal_codigo) ? kIndicePaginaPadrao
                                                                 : path.get(PathField::IMPRESSORA_Nao_Fiscal_codigo);
}

qvrawspool::LinhaSerial LinhaSerialDoTerminal()
{
    qvrawspool::LinhaSerial linha;
    const int velocidade = PathSettings(dm().dblocal).get(PathField::NFCE_Baud_Porta_DANFE_ESC_POS);
    // Zero or a negative speed keeps the value LinhaSerial starts with.
    if (velocidade > 0)
        linha.velocidade = velocidade;
    return linha;
}

void AplicarPaginaCodigo()
{
    PaginaCodigo pagina;
    if (PaginaDoIndice(IndicePaginaCodigoDoTerminal(), pagina))
        ImpressoraTexto().setPaginaCodigo(pagina);
}

ResultadoEnvio ImprimirLinhas(const QStringList& linhas, const QString& porta, const QString& modelo)
{
    // The driver is configured even when this ends up blank, because the preview takes its column
    // count from it.
    const QString destino = porta.isEmpty() ? PortaDoTerminal() : porta;
    ConfigurarImpressoraTexto(modelo.isEmpty() ? 99 : IndiceDoTexto(modelo));
    return ImprimirNoCupom(linhas, destino);
}

ResultadoEnvio ImprimirTextoComCabecalho(const QStringList& linhas, bool cabecalho)
{
    ConfigurarImpressoraTexto(99);
    const int w = LarguraImpressora();
    QStringList doc{TagInicializar()};
    const SistemaSettings sistema(dm().dbdados); // read now: the company row as it is
    if (cabecalho) {
        // Company fields pass through TextoLiteral here so that stored text is taken as text and
        // not as driver tags.
        const auto campo = [&](const char* coluna) {
            return qvescpos::TextoLiteral(sistema.text(QString::fromLatin1(coluna)));
        };
        const QString fantasia = campo("fantasia");
        // Economy mode keeps only the two names: address, registration numbers, contacts and the
        // terminal's name are left out.
        if (TerminalImpressao::atual().Terminal_Impressora_economico) {
            doc << CentralizaLinha(fantasia, w) << CentralizaLinha(campo("razao"), w);
        } else {
            const int e = LarguraImpressoraExpandida();
            // The name is measured against the expanded width: with `e` at 24, a name of 24
            // characters prints expanded and one of 25 falls back to the normal font over `w`. The
            // tags are added outside CentralizaLinha, which would count them as text.
            if (fantasia.size() <= e)
                doc << TagAtivaExpandido() + CentralizaLinha(fantasia, e) + TagDesativaExpandido();
            else
                doc << CentralizaLinha(fantasia, w);
            const QString endereco =
                qvescpos::TextoLiteral(ValorCalculado(QStringLiteral("sistema"), QStringLiteral("endereco_completo"),
                                                      [&](const QString& coluna) { return sistema.value(coluna); })
                                           .toString());
            doc << CentralizaLinha(campo("razao"), w) << CentralizaLinha(endereco, w)
                << CentralizaLinha(campo("bairro"), w) << CentralizaLinha(campo("cidade") + u' ' + campo("uf"), w)
                << CentralizaLinha(QStringLiteral("CNPJ.:") + campo("cnpj") + QStringLiteral("   I.E. ") + campo("ie"),
                                   w);
            const QString fone = QStringLiteral("Fone:") + campo("telefone");
            const QString email = QStringLiteral("Email:") + campo("email");
            // The 1 is the space between them. With `w` at 48, a phone text of 20 and an email
            // text of 27 share a line (20 + 1 + 27 = 48); one more character splits them over two.
            if (fone.size() + 1 + email.size() <= w)
                doc << CentralizaLinha(fone + u' ' + email, w);
            else
                doc << CentralizaLinha(fone, w) << CentralizaLinha(email, w);
            doc << QStringLiteral("Terminal.:") + qvescpos::TextoLiteral(NomeDoComputador());
        }
    }
    doc << RepeteCaractere(u'=', w);
    doc << linhas;
    doc << RepeteCaractere(u'=', w) << QString() << TagGuilhotina();
    return ImprimirNoCupom(doc, PortaDoTerminal());
}

ResultadoEnvio ImprimirArquivoRaw(const QString& arquivo, const QString& impressora)
{
    return EnviarArquivo(arquivo, impressora.isEmpty() ? PortaDoTerminal() : impressora, kTrabalhoDocumento);
}

ResultadoEnvio ImprimirArquivoRawEtiqueta(const QString& arquivo, bool etiquetadora)
{
    // A label printer whose source was never installed counts as an empty name and ends in the
    // notice below.
    const QString impressora =
        etiquetadora ? (portaEtiquetadora() ? portaEtiquetadora()() : QString()) : PortaDoTerminal();
    // An empty name would go to whatever the system prints to by default,
    // where printer commands come out as garbage or nowhere.
    if (impressora.trimmed().isEmpty()) {
        const QString texto = etiquetadora ? kAvisoEtiquetaSemImpressora : kAvisoEtiquetaSemImpressoraDeCupons;
        Avisar(texto);
        return {EstadoEnvio::ImpressoraNaoEncontrada, texto};
    }
    return EnviarArquivo(arquivo, impressora, kTrabalhoEtiqueta);
}

// Keeps the function, not its answer: the name is asked for again at each label and by
// EtiquetadoraDefinida. An empty function removes the source.
void InstalarPortaEtiquetadora(std::function<QString()> porta) { portaEtiquetadora() = std::move(porta); }

bool EtiquetadoraDefinida() { return portaEtiquetadora() && !portaEtiquetadora()().trimmed().isEmpty(); }

QByteArray LerArquivoTexto(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Erro de E/S ao ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    return f.readAll();
}

ResultadoEnvio AbrirGavetaDinheiro()
{
    // No printer set: no drawer hangs on it.
    if (!TerminalTemImpressora())
        return {};
    ConfigurarImpressoraTexto(99);
    {
        // The drawer command takes the same way as a document: written to cupom.txt, the driver's
        // port, and sent once the block has closed it.
        DriverAtivo ativo(ImpressoraTexto());
        ImpressoraTexto().AbrirGaveta(1);
    }
    return ImprimirArquivoRaw(ArquivoCupom(), PortaDoTerminal());
}

ResultadoEnvio CortarPapelImpressora()
{
    if (!TerminalTemImpressora())
        return {};
    ConfigurarImpressoraTexto(99);
    {
        DriverAtivo ativo(ImpressoraTexto());
        ImpressoraTexto().CortarPapel(false);
    }
    return ImprimirArquivoRaw(ArquivoCupom(), PortaDoTerminal());
}

void InstalarAvisoImpressora(std::function<void(const QString&)> a) { aviso() = std::move(a); }

void InstalarPreviewSemImpressora(std::function<void(const QStringList&)> preview)
{
    previewSemImpressora() = std::move(preview);
}

// Reports each hook under its installer's name, with whether it is set at the moment of the call.
ListaDeGanchos GanchosDaImpressaoDeTexto()
{
    return {
        {QStringLiteral("InstalarAvisoImpressora"), bool(aviso())},
        {QStringLiteral("InstalarPreviewSemImpressora"), bool(previewSemImpressora())},
        {QStringLiteral("InstalarPortaEtiquetadora"), bool(portaEtiquetadora())},
    };
}

// The earlier state is saved rather than assumed false, so suspensions can nest: the inner one
// restores true and notices return only when the outer one ends.
AvisoImpressoraSuspenso::AvisoImpressoraSuspenso() : anterior_(avisoSuspenso()) { avisoSuspenso() = true; }
AvisoImpressoraSuspenso::~AvisoImpressoraSuspenso() { avisoSuspenso() = anterior_; }

std::optional<ImpressoraProducao> LerImpressoraProducao(int codigo)
{
    // The columns go into ImpressoraProducao by position, so the order of the select and of the
    // struct's fields must change together.
    const RowSet r = dm().dblocal.Select(
        QStringLiteral("select nome_da_impressora_local, modelo_custom, tiipo_de_impressora from impressoes "
                       "where codigo=?"),
        {codigo});
    if (r.rows.empty())
        return std::nullopt;
    const Row& row = r.rows.front();
    return ImpressoraProducao{row.at(0).toString(), row.at(1).toString(), row.at(2).toString()};
}

QString CentralizaLinha(const QString& texto, int n)
{
    // Also guarantees that n - comprimento is not negative below, which std::clamp needs for its
    // upper bound.
    if (texto.size() > n)
        return Centraliza(texto, n);
    const int comprimento = static_cast<int>(texto.size());
    // With n = 48 and 10 characters: (96 + 10) / 2 - 24 = 29, so 48 - 28 = 20 spaces go left and
    // 18 right. With 48 characters the start is 48 and the left side would be 1; the clamp to 0
    // keeps the text whole.
    const int inicio = std::max(1, (2 * n + comprimento) / 2 - n / 2); // where Centraliza starts, from 1
    const int esquerda = std::clamp(n - (inicio - 1), 0, n - comprimento);
    return Espacos(esquerda) + texto + Espacos(n - comprimento - esquerda);
}

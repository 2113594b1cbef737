/*
 * Routes a job by the form of the printer name: a device, a file, a network address or, failing
 * those, a CUPS queue. A queued job is created, given one raw document and finished, and it is
 * cancelled if a step after its creation fails. The program reaches its spooler through one shared
 * slot, filled with CupsRawSpooler on first use and replaceable by setSpooler.
 */
#include "platform/rawspool/RawSpooler.h"

#include "platform/rawspool/PrinterLine.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <cups/cups.h>

namespace qvrawspool {

namespace {

ResultadoEnvio falha(EstadoEnvio e, const QString& mensagem) { return {e, mensagem}; }

// A device or a file: the bytes written to it as they are.
ResultadoEnvio gravarDireto(const QString& caminho, const QByteArray& dados)
{
    const bool dispositivo = caminho.startsWith(QStringLiteral("/dev/"));
    // A device must already exist, since opening a missing one for writing would try to create an
    // ordinary file under /dev.
    if (!QFileInfo(caminho).absoluteDir().exists() || (dispositivo && !QFileInfo::exists(caminho)))
        return falha(EstadoEnvio::ImpressoraNaoEncontrada, caminho);
    QFile f(caminho);
    const QIODevice::OpenMode modo = dispositivo ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!f.open(modo))
        return falha(EstadoEnvio::Falhou, f.errorString());
    // QFile buffers what it is given, so some write errors show only at the flush.
    if (f.write(dados) != dados.size() || !f.flush())
        return falha(EstadoEnvio::Falhou, f.errorString());
    return {};
}

std::shared_ptr<RawSpooler>& slot()
{
    static std::shared_ptr<RawSpooler> s;
    return s;
}

} // namespace

ResultadoEnvio CupsRawSpooler::submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                                      const LinhaSerial& linha)
{
    if (impressora.startsWith(QStringLiteral("/dev/")))
        return EhPortaSerial(impressora) ? EnviarPorPortaSerial(impressora, dados, linha)
                                         : gravarDireto(impressora, dados);
    // Must come before the network test: "file:9100" would otherwise be read as port 9100 of a
    // host called "file".
    if (impressora.startsWith(QStringLiteral("file:")))
        return gravarDireto(impressora.mid(5), dados);
    if (const std::optional<EnderecoRede> rede = EnderecoDeRede(impressora))
        return EnviarPelaRede(*rede, dados);
    const QByteArray nome = impressora.toUtf8();
    cups_dest_t* dest = impressora.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.constData(), nullptr);
    if (!dest)
        return falha(EstadoEnvio::ImpressoraNaoEncontrada, impressora);
    // The lookup only tells a missing queue from a failed job; the calls below use the name.
    cupsFreeDests(1, dest);
    const QByteArray titulo = trabalho.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.constData(), 0, nullptr);
    if (job <= 0)
        return falha(EstadoEnvio::Falhou, QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // Without this the job just created would stay in the queue with no document.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        return falha(EstadoEnvio::Falhou, QString::fromUtf8(cupsLastErrorString()));
    }
    const http_status_t escrita = cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), dados.size());
    const ipp_status_t fim = cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData());
    // Statuses up to IPP_STATUS_OK_CONFLICTING are the successful ones.
    if (escrita != HTTP_STATUS_CONTINUE || fim > IPP_STATUS_OK_CONFLICTING) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        return falha(EstadoEnvio::Falhou, QString::fromUtf8(cupsLastErrorString()));
    }
    return {};
}

std::vector<QString> CupsRawSpooler::impressoras()
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<QString> out;
    // An instance is a named set of options on a queue, so skipping it keeps each queue from
    // appearing more than once.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            out.push_back(QString::fromUtf8(dests[i].name));
    cupsFreeDests(n, dests);
    return out;
}

ResultadoEnvio CaptureSpooler::submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                                      const LinhaSerial& linha)
{
    if (!conhecidas.empty() && std::find(conhecidas.begin(), conhecidas.end(), impressora) == conhecidas.end())
        return falha(EstadoEnvio::ImpressoraNaoEncontrada, impressora);
    trabalhos.push_back({impressora, trabalho, dados, linha});
    return {};
}

RawSpooler& spooler()
{
    // Also fills the slot again after setSpooler(nullptr). The reference is good only while the
    // slot, or whoever holds the pointer setSpooler returned, keeps the spooler alive.
    if (!slot())
        slot() = std::make_shared<CupsRawSpooler>();
    return *slot();
}

std::shared_ptr<RawSpooler> setSpooler(std::shared_ptr<RawSpooler> s)
{
    std::shared_ptr<RawSpooler> previous = slot();
    slot() = std::move(s);
    return previous;
}

} // namespace qvrawspool

/*
 * Serves each document operation in one of two ways, chosen by the client/server flag in the
 * settings. Local mode checks the values itself and then works on the disk; client/server mode
 * leaves the check to the request assembly, posts the line and judges the answer by its status.
 * Whole files travel differently from texts: a download is a GET streamed into the temp folder,
 * while an upload opens a listener here that offers the file during the request. The free
 * functions at the end repeat the methods with settings gathered anew at each call.
 */
#include "core/LanFiles.h"

#include "core/DailyLog.h"
#include "core/HttpClient.h"
#include "core/LanFileProtocol.h"
#include "core/NetworkProbes.h"
#include "core/OneShotFileServer.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"
#include "fiscal/base/QvException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

// Replaces `destino` with the bytes only once all of them are written; the
// folders it lies in are made when missing (owner only, as the start-up makes
// the document folders).
bool gravaInteiro(const QString& destino, const QByteArray& bytes)
{
    // The folder must exist first, because QSaveFile puts its temporary file beside the
    // destination. Until commit renames that file the old one is untouched, and a failed step
    // before it leaves things so.
    if (!PrivateFiles::makeFolder(QFileInfo(destino).absolutePath()))
        return false;
    QSaveFile file(destino);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool copiaInteiro(const QString& origem, const QString& destino)
{
    QFile in(origem);
    // The whole source passes through memory and is read before the destination is opened.
    return in.open(QIODevice::ReadOnly) && gravaInteiro(destino, in.readAll());
}

QString temp(const QString& arquivo) { return ProgramFolder::file(QStringLiteral("temp/") + arquivo); }

// Local mode checks only what names a file: a text never leaves the machine.
ValoresRequisicaoLAN semTexto(ValoresRequisicaoLAN v)
{
    v.texto.clear();
    return v;
}

} // namespace

QString LanFiles::caminhoLocal(const QString& pasta, const QString& arquivo)
{
    QString caminho = arquivo.isEmpty() ? pasta : pasta + QLatin1Char('/') + arquivo;
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(caminho);
}

QString LanFiles::enderecoServico() const
{
    // The address is looked up at each call and not kept in the object.
    const QString ip = IPDoHost(s_.hostServidor());
    if (ip.isEmpty())
        return {};
    return QStringLiteral("http://%1:%2").arg(ip).arg(s_.portaArquivos);
}

QString LanFiles::EnviaRequisicaoLAN(const QString& requisicao, const QString& url) const
{
    if (!url.isEmpty())
        return PostaRequisicaoLAN(requisicao, url, kTimeoutLANEndereco);
    return PostaRequisicaoLAN(requisicao, enderecoServico(), kTimeoutLANServidor);
}

bool LanFiles::ServidorAtivo() const
{
    // Local mode has no server to wait for, so it counts as active.
    if (!s_.clienteServidor)
        return true;
    return RespostaLANOk(EnviaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Ativo)));
}

bool LanFiles::PastaExisteServidor(const QString& pasta, const QString& url) const
{
    // The braces fill the fields by position: pasta, arquivo, texto, origem.
    const ValoresRequisicaoLAN v{pasta, {}, {}, {}};
    if (!s_.clienteServidor)
        return ValoresAceitosLAN(TipoRequisicaoLAN::Path, v) && QFileInfo(caminhoLocal(pasta)).isDir();
    const QString destino = url.isEmpty() ? enderecoServico() : url;
    // Posts directly instead of through EnviaRequisicaoLAN, so even the configured server gets
    // only the short 500 ms time-out here.
    return RespostaLANOk(
        PostaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Path, v), destino, kTimeoutLANEndereco));
}

QString LanFiles::LeTextoServidor(const QString& pasta, const QString& arquivo) const
{
    const ValoresRequisicaoLAN v{pasta, arquivo, {}, {}};
    if (!s_.clienteServidor) {
        // No request line is built in local mode, so the check that MontaRequisicaoLAN would make
        // is called here. Without it a path with a ".." component would reach the disk.
        if (!ValoresAceitosLAN(TipoRequisicaoLAN::RecTxt, v))
            return {};
        QFile file(caminhoLocal(pasta, arquivo));
        return file.open(QIODevice::ReadOnly) ? decodeTextFile(file.readAll()) : QString();
    }
    const QString resposta = EnviaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::RecTxt, v));
    return RespostaLANOk(resposta) ? LerTag(QStringLiteral("texto"), resposta) : QString();
}

bool LanFiles::GravaTextoServidor(const QString& texto, const QString& pasta, const QString& arquivo) const
{
    const ValoresRequisicaoLAN v{pasta, arquivo, texto, {}};
    // The check must stay on the left: && keeps a refused path from being written. With its text
    // cleared, a document holding </texto> can still be saved locally.
    if (!s_.clienteServidor)
        return ValoresAceitosLAN(TipoRequisicaoLAN::Envio, semTexto(v))
               && gravaInteiro(caminhoLocal(pasta, arquivo), texto.toUtf8());
    return RespostaLANOk(EnviaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Envio, v)));
}

bool LanFiles::BaixaArquivoServidor(const QString& pasta, const QString& arquivo) const
{
    const ValoresRequisicaoLAN v{pasta, arquivo, {}, {}};
    if (!s_.clienteServidor)
        return ValoresAceitosLAN(TipoRequisicaoLAN::Download, v)
               && copiaInteiro(caminhoLocal(pasta, arquivo), temp(arquivo));
    const QString requisicao = MontaRequisicaoLAN(TipoRequisicaoLAN::Download, v);
    // A refused name returns false before anything is opened, unlike the failures below, which
    // throw.
    if (requisicao.isEmpty())
        return false;
    const QString endereco = enderecoServico();
    QSaveFile copia(temp(arquivo));
    if (!copia.open(QIODevice::WriteOnly))
        throw qvfiscal::EQvException(
            (QStringLiteral("Não foi possível criar ") + copia.fileName() + QStringLiteral(": ") + copia.errorString())
                .toStdString());
    auto http = CriaHTTP();
    http->setTimeouts(kTimeoutLANServidor);
    // An unresolved server is turned into a failed response, so it takes the same path as a broken
    // transfer and its reason reaches the exception's message.
    const HttpResponse r = endereco.isEmpty() ? HttpResponse{false, 0, {}, QStringLiteral("servidor não encontrado")}
                                              : http->getQuery(endereco, requisicao, copia);
    if (!r.ok) {
        // Drops what was received so far, so the previous copy in temp stays as it was.
        copia.cancelWriting();
        throw qvfiscal::EQvException(
            (QStringLiteral("Falha ao baixar o arquivo ") + arquivo + QStringLiteral(" do servidor: ") + r.error)
                .toStdString());
    }
    // False here means that the transfer succeeded but the new copy could not be put in place.
    return copia.commit();
}

bool LanFiles::EnviaArquivoServidor(const QString& pasta, const QString& arquivo, const QString& origem,
                                    const QString& url) const
{
    const ValoresRequisicaoLAN v{pasta, arquivo, {}, origem};
    if (!ValoresAceitosLAN(TipoRequisicaoLAN::Upload, v) || !QFileInfo(origem).isFile())
        return false;
    if (!s_.clienteServidor)
        return copiaInteiro(origem, caminhoLocal(pasta, arquivo));

    const QString destino = url.isEmpty() ? enderecoServico() : url;
    // The host is taken from the final address, given or configured, and resolved because
    // QHostAddress parses numeric addresses and looks up no names.
    const QString servidor = IPDoHost(QUrl(destino).host());
    if (destino.isEmpty() || servidor.isEmpty())
        return false;
    OneShotFileServer envio;
    // The listener has to be open before the request is posted, since the file is offered while
    // that request waits. As a local object it lives until the answer has been read.
    if (!envio.activate(QFileInfo(origem).absoluteFilePath(), QHostAddress(servidor),
                        static_cast<quint16>(s_.portaEnvio), kTimeoutLANUpload)) {
        // A failure to write the log must not replace the false result with an exception.
        try {
            GravaLogDiario(QStringLiteral("SERVIDOR DE ENVIO DE ARQUIVOS NÃO ABRIU A PORTA %1: ").arg(s_.portaEnvio)
                           + envio.errorString());
        } catch (const std::exception&) {}
        return false;
    }
    return RespostaLANOk(
        PostaRequisicaoLAN(MontaRequisicaoLAN(TipoRequisicaoLAN::Upload, v), destino, kTimeoutLANUpload));
}

// The settings are gathered at each call, so a changed connection or path takes effect at the next
// one.
QString EnviaRequisicaoLAN(const QString& requisicao, const QString& url)
{
    return LanFiles(LanSettings::doPrograma()).EnviaRequisicaoLAN(requisicao, url);
}

bool ServidorAtivo() { return LanFiles(LanSettings::doPrograma()).ServidorAtivo(); }

bool PastaExisteServidor(const QString& pasta, const QString& url)
{
    return LanFiles(LanSettings::doPrograma()).PastaExisteServidor(pasta, url);
}

QString LeTextoServidor(const QString& pasta, const QString& arquivo)
{
    return LanFiles(LanSettings::doPrograma()).LeTextoServidor(pasta, arquivo);
}

bool GravaTextoServidor(const QString& texto, const QString& pasta, const QString& arquivo)
{
    return LanFiles(LanSettings::doPrograma()).GravaTextoServidor(texto, pasta, arquivo);
}

// Throws as the method does in client/server mode, so callers must handle an exception as well as
// false.
bool BaixaArquivoServidor(const QString& pasta, const QString& arquivo)
{
    return LanFiles(LanSettings::doPrograma()).BaixaArquivoServidor(pasta, arquivo);
}

bool EnviaArquivoServidor(const QString& pasta, const QString& arquivo, const QString& origem, const QString& url)
{
    return LanFiles(LanSettings::doPrograma()).EnviaArquivoServidor(pasta, arquivo, origem, url);
}

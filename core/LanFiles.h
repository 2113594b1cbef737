#pragma once
// The shop's shared documents (fiscal XML, receipts, settings texts) through
// one set of calls: in client/server mode requests to the file server
// (LanFileProtocol.h), in local mode plain file operations on the same
// paths ("\" and "/" both separate there). Texts travel as their UTF-8
// bytes, unchanged, in both modes.
//
// The free functions use the program's settings (LanSettings::doPrograma);
// LanFiles does the same work with settings given by the caller.
#include "core/LanSettings.h"

#include <QString>

class LanFiles {
public:
    explicit LanFiles(LanSettings settings) : s_(std::move(settings)) {}

    const LanSettings& settings() const { return s_; }
    // "http://<server address>:<file port>"; empty when the server's name
    // does not resolve.
    QString enderecoServico() const;

    // Posts a request line: to `url` with 500 ms time-outs, or, when `url` is
    // empty, to the service address with 5000 ms. The FALHA answer on any
    // failure (an unresolved server sends nothing).
    QString EnviaRequisicaoLAN(const QString& requisicao, const QString& url = {}) const;
    bool ServidorAtivo() const;
    bool PastaExisteServidor(const QString& pasta, const QString& url = {}) const;
    // The file's text; empty when it is not available.
    QString LeTextoServidor(const QString& pasta, const QString& arquivo) const;
    // Replaces the file with the text (locally through a temporary file, so a
    // reader never sees half a file).
    bool GravaTextoServidor(const QString& texto, const QString& pasta, const QString& arquivo) const;
    // Copies the file to temp/<arquivo> of the program folder; the old copy is
    // replaced only by a complete one. Client/server mode throws
    // qvfiscal::EQvException when the transfer fails.
    bool BaixaArquivoServidor(const QString& pasta, const QString& arquivo) const;
    // Stores the workstation's file `origem` as pasta\arquivo. Client/server
    // mode: the one-shot server offers `origem` to the file server while
    // the UPLOAD request waits (15 s); true when the answer is OK.
    bool EnviaArquivoServidor(const QString& pasta, const QString& arquivo, const QString& origem,
                              const QString& url = {}) const;

    // Local mode: the file pasta + "/" + arquivo with either separator.
    static QString caminhoLocal(const QString& pasta, const QString& arquivo = {});

private:
    LanSettings s_;
};

QString EnviaRequisicaoLAN(const QString& requisicao, const QString& url = {});
bool ServidorAtivo();
bool PastaExisteServidor(const QString& pasta, const QString& url = {});
QString LeTextoServidor(const QString& pasta, const QString& arquivo);
bool GravaTextoServidor(const QString& texto, const QString& pasta, const QString& arquivo);
bool BaixaArquivoServidor(const QString& pasta, const QString& arquivo);
bool EnviaArquivoServidor(const QString& pasta, const QString& arquivo, const QString& origem, const QString& url = {});

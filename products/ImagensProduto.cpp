/*
 * Moves product pictures between the program folder, the images folder of the shop's data and the
 * table `prod4`. A new picture is renamed, sent and only then recorded; viewing goes the other
 * way, through a temporary copy that BaixaImagem deletes once it is read. Deleting touches the row
 * alone.
 */
#include "products/ImagensProduto.h"

#include "core/Clock.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "products/CodigosInternos.h"
#include "products/QuadroImagem.h"
#include "products/SalvaEmTransacao.h"
#include "products/uimagem.h"
#include "products/JanelaProdutos.h"

#include <QFile>
#include <QImageReader>

#include <exception>

namespace {} // namespace

QString PastaImagens() { return PastaDados() + QStringLiteral("\\imagens"); }

QString NomeArquivoImagem(const QString& barra, const QDateTime& momento)
{
    QString seguro;
    // The limit of 128 drops accented letters, which isLetterOrNumber would accept: "../78 9é-A"
    // leaves "789-A".
    for (const QChar c : barra)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_')
            seguro += c;
    return seguro + CarimboYYDDZ(momento) + momento.toString(QStringLiteral("yyyyMMddhhmmsszzz"))
           + QStringLiteral(".jpg");
}

QString AdicionaImagem(int codigo, const QString& barra)
{
    const QString nome = NomeArquivoImagem(barra, Clock::now());
    const QString local = ProgramFolder::file(nome);
    // QFile::rename does not overwrite, so a leftover of the same name would make it fail.
    QFile::remove(local);
    if (!QFile::rename(ProgramFolder::file(QStringLiteral("foto.jpg")), local))
        return QString();
    bool enviou = false;
    try {
        enviou = EnviaArquivoServidor(PastaImagens(), nome, local);
    } catch (const std::exception&) {
        enviou = false;
    }
    // Done before the result is looked at, so the local file goes even when the sending failed.
    QFile::remove(local);
    if (!enviou) {
        Aviso(QStringLiteral("Não foi possível enviar a imagem %1 !").arg(nome));
        return QString();
    }
    // The row comes after the file, so `prod4` does not name a picture that was never sent. If the
    // row fails, the file stays in the folder without one.
    const bool gravou = SalvaEmTransacao([&] {
        dm().dbdados.Exec(QStringLiteral("insert into prod4(codigo,arquivo) values(?,?)"), {codigo, nome});
    });
    return gravou ? nome : QString();
}

QImage BaixaImagem(const QString& arquivo, const QString& avisoIlegivel)
{
    const QString copia = ProgramFolder::file(QStringLiteral("temp/") + arquivo);
    // An old copy would pass the existence test below and be shown as if it had just arrived.
    QFile::remove(copia);
    try {
        BaixaArquivoServidor(PastaImagens(), arquivo);
    } catch (const std::exception&) {
        // Not on the server: the notice below.
    }
    if (!QFile::exists(copia)) {
        Aviso(QStringLiteral("A imagem %1 não foi encontrada !").arg(arquivo));
        return {};
    }
    QImageReader leitor(copia, "jpeg");
    const QImage imagem = leitor.read();
    QFile::remove(copia);
    if (imagem.isNull())
        Aviso(avisoIlegivel);
    return imagem;
}

void VerImagem(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Não existe imagem para visualizar !"));
        return;
    }
    const QImage imagem = BaixaImagem(arquivo, QStringLiteral("Foto inexistente ou corrompida !"));
    if (imagem.isNull())
        return;
    // BaixaImagem has already deleted this file; the path serves only as the caption.
    const QString copia = ProgramFolder::file(QStringLiteral("temp/") + arquivo);
    Tfrmimagem form(ModalDialogs::mainWindow());
    form.foto->setImagem(imagem);
    form.setWindowTitle(copia);
    ModalDialogs::exec(form, {QStringLiteral("Visualização de imagem"), copia});
}

bool ApagaImagem(int codigo, const QString& arquivo)
{
    if (!Pergunta(QStringLiteral("A imagem selecionada será excluída ?!")))
        return false;
    return SalvaEmTransacao([&] {
        // Both keys are needed: the product's other pictures, and the same file name under another
        // product, stay.
        dm().dbdados.Exec(QStringLiteral("delete from prod4 where codigo=? and arquivo=?"), {codigo, arquivo});
    });
}

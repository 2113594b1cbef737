/*
 * Builds a model's whole item file in memory and saves it in one go, so one refused item stops the
 * entire export. Layout and records come from the ScaleItemFiles functions, and failures leave as
 * exceptions carrying text for the operator. Callers reach the writer through a replaceable
 * pointer that falls back to a built-in instance.
 */
#include "platform/scaleexport/ScaleLoadWriter.h"

#include "platform/scaleexport/ScaleItemFiles.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Not owned: an installed writer must outlive its use here.
ScaleLoadWriter* instalado = nullptr;

const QString kNenhum = QStringLiteral(" Nenhum arquivo foi gerado !");

} // namespace

QString NomeModeloCargaBalanca(ModeloCargaBalanca modelo)
{
    static const char* const kNomes[kModelosCargaBalanca] = {"Filizola",    "Toledo",      "Urano",
                                                             "UranoS",      "Toledo MGV5", "Toledo MGV6",
                                                             "Urano URF32", "Ramuza",      "ToledoMGV5 v.1"};
    // The enum value indexes kNomes, so both must keep the same order; a value out of range gives
    // an empty name.
    const int i = static_cast<int>(modelo);
    return i >= 0 && i < kModelosCargaBalanca ? QString::fromLatin1(kNomes[i]) : QString();
}

QStringList ScaleLoadFiles::GerarArquivos(ModeloCargaBalanca modelo, const QString& pasta,
                                          const QList<ItemCargaBalanca>& itens)
{
    const LeiauteBalanca leiaute = LeiauteDoModelo(modelo);
    if (leiaute == LeiauteBalanca::Nenhum)
        throw ModeloBalancaSemGerador(
            QStringLiteral("A exportação para balanças %1 não está disponível nesta versão.%2")
                .arg(NomeModeloCargaBalanca(modelo), kNenhum)
                .toStdString());
    if (pasta.isEmpty() || !QDir(pasta).exists())
        throw std::runtime_error(QStringLiteral("A pasta %1 não existe.%2").arg(pasta, kNenhum).toStdString());
    QByteArray conteudo;
    QStringList foraDoCampo;
    // A refused item does not end the loop, so the exception can list them all; the bare line end
    // it adds is discarded with conteudo.
    for (const ItemCargaBalanca& item : itens) {
        const RegistroBalanca r = Registro(leiaute, item);
        if (!r.erro.isEmpty())
            foraDoCampo << r.erro;
        conteudo += r.linha + "\r\n";
    }
    if (!foraDoCampo.isEmpty())
        throw ItensForaDoLeiaute(QStringLiteral("Produtos que não cabem no arquivo da balança %1:\n%2\n%3")
                                     .arg(NomeModeloCargaBalanca(modelo), foraDoCampo.join(u'\n'), kNenhum.trimmed())
                                     .toStdString(),
                                 NomeModeloCargaBalanca(modelo), foraDoCampo);
    const QString arquivo = QDir(pasta).filePath(ArquivoDoLeiaute(leiaute));
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // keeps the previous file.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2.%3").arg(arquivo, f.errorString(), kNenhum).toStdString());
    return {arquivo};
}

ScaleLoadWriter& scaleLoadWriter()
{
    static ScaleLoadFiles programa;
    return instalado ? *instalado : programa;
}

void setScaleLoadWriter(ScaleLoadWriter* writer) { instalado = writer; }

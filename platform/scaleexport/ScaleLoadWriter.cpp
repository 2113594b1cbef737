#include "platform/scaleexport/ScaleLoadWriter.h"

namespace {

ScaleLoadWriter* instalado = nullptr;

} // namespace

QString NomeModeloCargaBalanca(ModeloCargaBalanca modelo)
{
    static const char* const kNomes[kModelosCargaBalanca] = {"Filizola",    "Toledo",      "Urano",
                                                             "UranoS",      "Toledo MGV5", "Toledo MGV6",
                                                             "Urano URF32", "Ramuza",      "ToledoMGV5 v.1"};
    const int i = static_cast<int>(modelo);
    return i >= 0 && i < kModelosCargaBalanca ? QString::fromLatin1(kNomes[i]) : QString();
}

void ScaleLoadFiles::GerarArquivos(ModeloCargaBalanca modelo, const QString&, const QList<ItemCargaBalanca>&)
{
    throw ModeloBalancaSemGerador(
        QStringLiteral("A exportação para balanças %1 não está disponível nesta versão. Nenhum arquivo foi gerado !")
            .arg(NomeModeloCargaBalanca(modelo))
            .toStdString());
}

ScaleLoadWriter& scaleLoadWriter()
{
    static ScaleLoadFiles programa;
    return instalado ? *instalado : programa;
}

void setScaleLoadWriter(ScaleLoadWriter* writer) { instalado = writer; }

#pragma once
// The payment fixture's shop with the NFC-e archive of the data folder
// (through the fake file server in client/server mode), `nfce` rows made
// in one line; the made-up notes are NotaXmlNFCe.h's.
#include "core/LanFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/nfce/NotaXmlNFCe.h"
#include "payments/udmfiscal.h"
#include "fiscal/services/QvNFe.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace qvtest {

class ArquivoNFCe : public PaymentEngines {
protected:
    static constexpr const char* kPastaServidor = "c:\\loja\\dados";

    void SetUp() override
    {
        PaymentEngines::SetUp();
        if (!dbs_)
            return;
        SistemaSettings(dm().dbdados).setValue(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
        // The ICP-Brasil roots the program trusts: the test company's authority.
        const QString raizes = ProgramFolder::file(QStringLiteral("CA_Servidores.pem"));
        writeFile(raizes.toStdString(), testCa().certificate().certificatePem());
        dmfiscal().nfe().Configuracoes().WebServices().SetArquivoCAServidor(raizes.toStdString());
        if (engine() == SqlEngine::PostgreSQL) {
            servidor_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            PathSettings path(dm().dblocal);
            path.setValue(QStringLiteral("hostserver"), QStringLiteral("127.0.0.1"));
            path.setValue(QStringLiteral("LAN_Porta_Servidor_Arquivos"), servidor_->port());
            path.setValue(QStringLiteral("Caminho_Servidor_de_Arquivos"), QString::fromLatin1(kPastaServidor));
        }
    }

    // Where a file of the data folder's xml\nfce lies on this disk.
    QString noArquivo(const QString& nome) const
    {
        if (servidor_)
            return QString::fromStdString(
                servidor_->local(std::string(kPastaServidor) + "\\xml\\nfce", nome.toStdString()).string());
        return LanFiles::caminhoLocal(PastaDados() + QStringLiteral("/xml/nfce"), nome);
    }
    void arquiva(const QString& nome, const std::string& texto) const
    {
        const QString destino = noArquivo(nome);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.data(), static_cast<qint64>(texto.size()));
    }
    QByteArray arquivado(const QString& nome) const
    {
        QFile f(noArquivo(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An `nfce` row: numero, note number, issue date and the columns given.
    void linha(int numero, int nfce_numero, const QDate& emissao, const QList<QPair<QString, QVariant>>& colunas = {})
    {
        QStringList nomes{"numero", "nfce_numero", "nfce_data_emissao", "serie"};
        QVariantList valores{numero, nfce_numero, emissao, 1};
        for (const auto& [c, v] : colunas)
            nomes << c, valores << v;
        dm().dbdados.Exec(QStringLiteral("insert into nfce (%1) values (%2)")
                              .arg(nomes.join(u','), QStringLiteral("?,").repeated(nomes.size()).chopped(1)),
                          SqlParams(valores));
    }
    int conta(const char* sql) { return dm().dbdados.SelectValue(QString::fromLatin1(sql)).toInt(); }

    std::unique_ptr<FakeFileServer> servidor_;
};

} // namespace qvtest

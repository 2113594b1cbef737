/*
 * Sets up printing tests so that nothing reaches a real printer. Opening points the program folder
 * at the one of the test databases, puts a capturing spooler in place, collects printer notices in
 * a list and writes the starting settings; the databases must therefore exist first. Tests then
 * change settings through the two setters and compare the captured jobs with the receipt file.
 * Closing takes the notice hook and the spooler scope away again, and belongs before the databases
 * are destroyed.
 */
#pragma once
// Databases with the program's schema, the program folder, a fixed
// workstation name and a capture spooler that knows the printer "recibos".
#include "core/ComputerName.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "platform/rawspool/RawSpooler.h"
#include "printing/TextPrinting.h"
#include "tests/support/ProgramSchema.h"

#include <QDir>
#include <QFile>

namespace qvtest {

class PrintingDatabases {
public:
    void abrir(std::unique_ptr<TestDatabases>& dbs)
    {
        folder_ = QString::fromStdString(dbs->folder().str());
        ProgramFolder::set(folder_);
        QDir(folder_).mkpath(QStringLiteral("qvd_log"));
        capture_ = std::make_shared<qvrawspool::CaptureSpooler>();
        capture_->conhecidas = {QStringLiteral("recibos"), QStringLiteral("cozinha"), QStringLiteral("etiquetas")};
        scope_ = std::make_unique<qvrawspool::SpoolerScope>(capture_);
        // The callback holds this object, so fechar has to remove it before the fixture dies.
        InstalarAvisoImpressora([this](const QString& t) { avisos_ << t; });
        path("nfce_porta_40", "recibos");
        path("NFCE_modelo_impressora_ESC_POS", "4");
        path("Nao_Fiscal_Qtde_Colunas", 48);
        path("NFCE_avanco_impressora_ESC_POS", 3);
        path("IMPRESSORA_Nao_Fiscal_codigo", 0);
        // The text driver outlives a single test, so its model is put back to a known one here.
        ImpressoraTexto().setModelo(qvescpos::Modelo::EscPosEpson);
    }
    void fechar()
    {
        InstalarAvisoImpressora({});
        scope_.reset();
    }

    void path(const char* coluna, const QVariant& valor)
    {
        PathSettings(dm().dblocal).setValue(QString::fromLatin1(coluna), valor);
    }
    void sistema(const char* coluna, const QVariant& valor)
    {
        SistemaSettings(dm().dbdados).setValue(QString::fromLatin1(coluna), valor);
    }
    QByteArray cupom() const
    {
        QFile f(ArquivoCupom());
        // A file that cannot be opened reads as empty, the same as an empty receipt.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    const std::vector<qvrawspool::CaptureSpooler::Trabalho>& trabalhos() const { return capture_->trabalhos; }
    // Calling back() on an empty vector is undefined, so a test that sent nothing gets an empty
    // array and fails on the comparison instead.
    QByteArray ultimo() const { return trabalhos().empty() ? QByteArray() : trabalhos().back().dados; }

    QString folder_;
    std::shared_ptr<qvrawspool::CaptureSpooler> capture_;
    std::unique_ptr<qvrawspool::SpoolerScope> scope_;
    QStringList avisos_;
    ComputerNameOverride nome_{QStringLiteral("CAIXA01")};
};

} // namespace qvtest

#pragma once
// A test that kills the program on the way runs the work in a child: this
// same test program started again on one disabled case, on the parent's
// program folder and shared database, and killed with SIGKILL at a named
// step (by its own hand) or by the parent when the fake authority receives
// the request whose answer is to be lost.
#include "core/Database.h"
#include "core/MakerSettings.h"
#include "core/ProgramFolder.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/udm.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "payments/udmfiscal.h"
#include "tests/support/FakeSefaz.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <atomic>
#include <csignal>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace qvtest {

// What the child is told through the environment: the parent's shop and
// the test's own fields.
struct PedidoAoFilho {
    QString pasta;
    DatabaseParams banco;
    QStringList campos;

    QString texto() const
    {
        return (QStringList{pasta,
                            banco.engine == SqlEngine::PostgreSQL ? QStringLiteral("pg") : QStringLiteral("sqlite"),
                            banco.host, QString::number(banco.port), banco.user, banco.password, banco.database}
                + campos)
            .join(u'\n');
    }
    // The request the parent put in `variavel` (an empty folder when none).
    static PedidoAoFilho ler(const char* variavel)
    {
        const QStringList p = QString::fromUtf8(qgetenv(variavel)).split(u'\n');
        PedidoAoFilho out;
        if (p.size() < 7)
            return out;
        out.pasta = p[0];
        if (p[1] == QLatin1String("pg"))
            out.banco = DatabaseParams::postgres(p[2], p[3].toInt(), p[4], p[5], p[6]);
        out.campos = p.mid(7);
        return out;
    }
    QString campo(int i) const { return campos.value(i); }
};

// Runs the child's case `caso` with `pedido` in `variavel`, to its end or its
// kill; with `raiz`, the parent kills it when the authority receives that
// request. True when it was killed.
inline bool RodarFilho(const char* variavel, const PedidoAoFilho& pedido, const QString& caso, FakeSefaz& sefaz,
                       const char* raiz)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variavel), pedido.texto());
    QProcess filho;
    filho.setProcessEnvironment(env);
    std::atomic<qint64> pid{0};
    if (raiz)
        sefaz.setObserver([&pid, raiz](const FakeSefazRequest& r) {
            if (r.requestRoot == raiz && pid.load() > 0)
                ::kill(static_cast<pid_t>(pid.load()), SIGKILL);
        });
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + caso});
    filho.waitForStarted();
    pid = filho.processId();
    const bool terminou = filho.waitForFinished(180000);
    sefaz.setObserver({});
    EXPECT_TRUE(terminou) << "the child did not end";
    const bool morto = filho.exitStatus() == QProcess::CrashExit;
    if (!morto) {
        EXPECT_EQ(filho.exitCode(), 0) << filho.readAllStandardOutput().toStdString()
                                       << filho.readAllStandardError().toStdString();
    }
    return morto;
}

// In the child: the parent's shop opened as the program opens it (program
// folder, local and shared databases, the fiscal module made).
inline void AbrirLojaDoPai(const PedidoAoFilho& pedido, Tdm& banco, Tdmfiscal& fiscal)
{
    ProgramFolder::set(pedido.pasta);
    qvfiscal::DefinirPastaAplicacao(pedido.pasta.toStdString() + "/");
    qvfiscal::InstalarImpressosFiscais();
    banco.OpenLocal(pedido.pasta);
    if (pedido.banco.engine == SqlEngine::PostgreSQL)
        banco.OpenShared(pedido.banco);
    else
        banco.OpenSharedLocalMode(QDir(pedido.pasta).filePath(QStringLiteral("dados")));
    SetDm(&banco);
    SetDmfiscal(&fiscal);
    fiscal.DataModuleCreate();
}

// In the child: the fiscal component sends to the parent's authority (the
// services list and the servers' CA of the program folder).
inline void UsarAutoridadeDoPai(qvfiscal::TConfiguracoesNFe& c)
{
    c.Arquivos().SetIniServicos(ProgramFolder::file("QvNFeServicos.ini").toStdString());
    c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
}

// In the child that records a sale: the maker's services on this machine
// and a receipt printer that takes every job.
inline void BalcaoDoFilho()
{
    DefineHost_qvd_ws(QStringLiteral("127.0.0.1"));
    ReceiptPrinterHooks::Services impressora;
    impressora.ImprimirArquivoRaw = [](const QString&, const QString&) { return true; };
    impressora.AbrirGavetaDinheiro = [] {};
    impressora.CortarPapelImpressora = [] {};
    ReceiptPrinterHooks::InstalarImpressoraCupom(impressora);
}

} // namespace qvtest

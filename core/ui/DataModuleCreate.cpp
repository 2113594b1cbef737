#include "core/ui/DataModuleCreate.h"

#include "core/ui/Alerts.h"
#include "core/DailyLog.h"
#include "core/DatabaseLocation.h"
#include "core/DatabaseCheck.h"
#include "core/FileRoutines.h"
#include "core/MunicipiosIBGE.h"
#include "core/TabelaCFOP.h"
#include "core/ui/ModalDialogs.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/ScriptJournal.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Windows1252.h"
#include "core/ui/uaviso.h"
#include "core/ui/ubd.h"
#include "core/udm.h"
#include "platform/sound/Sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {

QString lerScript(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Não foi possível ler %1: %2").arg(file, in.errorString()));
    return decodeTextFile(in.readAll());
}

// The daily log must never stop the start-up.
void registrar(const QString& texto)
{
    try {
        GravaLogDiario(texto);
    } catch (const std::exception&) {}
}

void criarPasta(const QString& folder) { PrivateFiles::makeFolder(folder); }

// Step 4: the local update script.
void scriptLocal(Tdm& dm)
{
    const QString file = ProgramFolder::file(QStringLiteral("script.txt"));
    if (!QFile::exists(file))
        return;
    // (The download program that must be closed first exists only on the
    // old platform; there is nothing to close here.)
    auto* aviso = new Tfrmaviso(ModalDialogs::mainWindow());
    aviso->Aviso->setText(QStringLiteral("Ajustando tabelas locais !"));
    aviso->avisar->setText(QStringLiteral("Aguarde"));
    aviso->tipo_execucao = 0;
    aviso->mostrar();
    try {
        dm.dblocal.ExecScript(lerScript(file), AlterProgress);
        QFile::remove(file);
    } catch (const std::exception& e) {
        registrar(QStringLiteral("ERRO NA EXECUÇÃO DO SCRIPT LOCAL: ") + QString::fromUtf8(e.what()));
    }
    aviso->close();
}

// Step 9: the shared-database update script, run from the notice's timer.
// Returns false when it failed (the program ends).
bool scriptBanco(Tdm& dm)
{
    const QString file = ProgramFolder::file(QStringLiteral("script_bd.txt"));
    if (!QFile::exists(file))
        return true;
    bool ok = true;
    auto* aviso = new Tfrmaviso(ModalDialogs::mainWindow());
    aviso->Aviso->setText(QStringLiteral("Ajustando banco de dados !"));
    aviso->avisar->setText(QStringLiteral("Aguarde"));
    aviso->tipo_execucao = 2;
    aviso->executarScriptBD = [&] {
        try {
            dm.dbdados.ExecScript(lerScript(file), AlterProgress); // all or nothing
            QFile::remove(file);
        } catch (const std::exception& e) {
            ok = false;
            const QString message = QString::fromUtf8(e.what());
            registrar(QStringLiteral("ERRO NA EXECUÇÃO DO SCRIPT DO BD: ") + message);
            currentSound().beep();
            MostraAlerta2(QStringLiteral("Erro na execução do SCRIPT do BD."), QStringLiteral("* * *"),
                          QStringList{message}, 0);
            requestProgramExit();
        }
    };
    aviso->exec(); // releases itself
    return ok;
}

void gravarLocalizacao(Tdm& dm, const LocalizacaoBanco& l)
{
    PathSettings path(dm.dblocal);
    path.set(PathField::dados, l.dados);
    path.set(PathField::local, l.local);
    path.set(PathField::hostserver, l.hostserver);
    path.set(PathField::banco, l.banco);
    path.set(PathField::user, l.user);
    path.set(PathField::pw, SecretStore::protect(l.pw));
}

void mostrarTfrmbd(Tdm& dm)
{
    Tfrmbd form(ModalDialogs::mainWindow());
    form.carregar = [&dm] { return LerLocalizacao(dm); };
    form.gravar = [&dm](const LocalizacaoBanco& l) { gravarLocalizacao(dm, l); };
    ModalDialogs::exec(form, {form.windowTitle()});
    requestProgramExit();
}

} // namespace

bool VerificarTabela(const QString& arquivo)
{
    try {
        return DatabaseCheck::CheckAndRepair(arquivo).ok;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

QPointer<QLabel>& statusManutencao()
{
    static QPointer<QLabel> status;
    return status;
}

void mostrarStatus(const QString& texto)
{
    QLabel* status = statusManutencao();
    if (!status)
        return;
    status->setText(texto);
    status->repaint();
    QCoreApplication::processEvents();
}

} // namespace

bool VerificarTabelaComProgresso(const QString& arquivo)
{
    const QString tabela = QFileInfo(arquivo).completeBaseName();
    DatabaseCheck::Progress progress;
    progress.verify = [&tabela](int percent) { tbl_manutencaoVerifyProgress(tabela, percent); };
    progress.repair = [&tabela](int percent) { tbl_manutencaoRepairProgress(tabela, percent); };
    try {
        return DatabaseCheck::CheckAndRepair(arquivo, progress).ok;
    } catch (const std::exception&) {
        return false;
    }
}

void DefineStatusManutencao(QLabel* status) { statusManutencao() = status; }

void tbl_manutencaoVerifyProgress(const QString& tabela, int percent)
{
    mostrarStatus(QStringLiteral("Verificando integridade da tabela ") + tabela + QStringLiteral(" - ")
                  + FormataValor(percent) + QStringLiteral(" %"));
}

void tbl_manutencaoRepairProgress(const QString& tabela, int percent)
{
    mostrarStatus(QStringLiteral("Reparando a tabela ") + tabela + QStringLiteral(" - ") + FormataValor(percent)
                  + QStringLiteral(" %"));
}

void AlterProgress(int percent)
{
    Tfrmaviso* aviso = Tfrmaviso::instancia();
    if (!aviso)
        return;
    aviso->avisar->setText(QStringLiteral("Alterando tabelas : %1 %").arg(percent));
    aviso->repaint();
    QCoreApplication::processEvents();
}

namespace {
// Every data module shows its recoding progress on the wait notice.
const bool recodingProgressInstalled = (Tdm::SetRecodingProgress(qrajustabancoQueryProgress), true);
} // namespace

void qrajustabancoQueryProgress(int percent)
{
    Tfrmaviso* aviso = Tfrmaviso::instancia();
    if (!aviso)
        return;
    aviso->avisar->setText(QStringLiteral("Processando ") + FormataValor(percent) + QStringLiteral("%..."));
    aviso->repaint();
    QCoreApplication::processEvents();
}

void DataModuleCreate(Tdm& dm)
{
    // 1. Database files of the program folder.
    for (const QString& name : ListaArquivos(ProgramFolder::file(QStringLiteral("*.db"))))
        VerificarTabela(ProgramFolder::file(name));

    // 2. Working folders; journals a failure left behind are reported once
    // the shared database is open (below), never replayed.
    criarPasta(ProgramFolder::file(QStringLiteral("temp")));
    criarPasta(ProgramFolder::file(QStringLiteral("qvd_log")));
    bool relatados = false;
    const auto pendentes = [&relatados] {
        relatados = true;
        for (const QString& name : ScriptJournal::pendentes())
            registrar(QStringLiteral("SCRIPT PENDENTE NA PASTA TEMP: ") + name);
    };

    // 3. The local database (made on the first start).
    dm.OpenLocal(ProgramFolder::path());
    SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);

    // 4. Pending local update script.
    scriptLocal(dm);

    // 5. Where the shared database lives; `path` stays open on its row.
    dm.tblpath.Open();
    const LocalizacaoBanco localizacao = LerLocalizacao(dm);

    try {
        // 6.-8. The shared database.
        AbreBanco(dm, localizacao);
        // A sale's journal whose sale is in the database ran: the program
        // stopped before it deleted the file. The others keep their sale
        // numbers from being handed out again.
        try {
            for (const QString& name : ScriptJournal::removerJaExecutados())
                registrar(QStringLiteral("SCRIPT JÁ EXECUTADO REMOVIDO DA PASTA TEMP: ") + name);
            ScriptJournal::reservarNumerosPendentes();
        } catch (const std::exception& e) {
            registrar(QStringLiteral("FALHA AO EXAMINAR OS SCRIPTS DA PASTA TEMP: ") + QString::fromUtf8(e.what()));
        }
        pendentes();
        // 9. Pending shared-database update script.
        if (!scriptBanco(dm))
            return;
        // `tblpath` keeps the row step 5 read: nothing since wrote to the
        // local database.
        // The municipality table the program carries, on the database's first
        // start; a failure only costs the cities, never the start.
        try {
            CarregarMunicipiosIBGE(dm.dbdados);
        } catch (const std::exception& e) {
            registrar(QStringLiteral("TABELA DE MUNICÍPIOS NÃO CARREGADA: ") + QString::fromUtf8(e.what()));
        }
        // The CFOP table likewise.
        try {
            CarregarTabelaCFOP(dm.dbdados);
        } catch (const std::exception& e) {
            registrar(QStringLiteral("TABELA DE CFOP NÃO CARREGADA: ") + QString::fromUtf8(e.what()));
        }
        // 11. Document folders, in local mode only (the file server keeps them
        // otherwise): in the data folder, the folder of the shop's database,
        // where every writer and reader of the documents looks (PastaDados).
        if (!localizacao.local) {
            const QString dados = PastaDeDados(localizacao.dados);
            for (const char* sub : {"xml", "xml/nfce", "xml/nfe", "xml/compras", "documentos", "comprovantes_tef"})
                criarPasta(dados + QLatin1Char('/') + QLatin1String(sub));
        }
    } catch (const std::exception& e) {
        if (!relatados)
            pendentes();
        registrar(QStringLiteral("FALHA AO ABRIR O BANCO DE DADOS: ") + QString::fromUtf8(e.what()));
        mostrarTfrmbd(dm);
    }
}

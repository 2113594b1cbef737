/*
 * Runs the database tab: where the shop's data lies, the backup choices and the maintenance
 * buttons. Its fields are bound to the workstation's own settings, kept in a local database apart
 * from the shop's, so they do not depend on the shop's connection. Saving first opens the database
 * at the typed location and stores the settings only if that works; otherwise it goes back to the
 * stored location. Backup, repair and the IP query go by the stored settings, not by the fields,
 * so edits count there only once saved.
 */
#include "settings/PaginaBancoDados.h"

#include "core/Backup.h"
#include "core/DatabaseLocation.h"
#include "core/EInOutError.h"
#include "core/FileRoutines.h"
#include "core/NetworkProbes.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/DataModuleCreate.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ProcuraServidor.h"
#include "core/ui/kit/Style.h"
#include "platform/sound/Sound.h"
#include "settings/uconfigdados.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Opens the shop's database where `l` says and reads its settings rows;
// throws when either fails.
void conectar(const LocalizacaoBanco& l)
{
    // `local` reads against its name: it comes from the box "Arquitetura Cliente / Servidor", so
    // true means a database server and false a data folder, whose file can be looked for.
    if (!l.local) {
        // A folder without the shop's database is refused, not given an empty one.
        const QString arquivo = Tdm::SharedDatabaseFile(PastaDeDados(l.dados));
        if (!QFileInfo::exists(arquivo))
            throw EInOutError(QStringLiteral("Banco de dados não encontrado: %1").arg(arquivo));
    }
    AbreBanco(dm(), l);
    // Opening alone does not show that this is the shop's database. A database without these two
    // tables makes the queries throw, and the location is refused.
    dm().dbdados.Select(QStringLiteral("select * from sistema"));
    dm().dbdados.Select(QStringLiteral("select * from confignf"));
}

} // namespace

PaginaBancoDados::PaginaBancoDados(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsbancodados"))
{
    // Held in a function member, so the search can be replaced; ProcurarServidor also copes with
    // an empty one.
    procuraServidor = [] { return ProcuraServidor(true); };
    QWidget* barra = botoes();
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    // ENTER, ESC and the double quote are never typed into these fields.
    const QString sem = QStringLiteral("\"");
    edtdados = campo(g, "edtdados", QStringLiteral("Pasta do banco de dados"), 0, 0, 6, 200, sem);
    btdados = reticencias(this, "btdados");
    g->addWidget(btdados, 1, 6);
    edtpastabackup =
        campo(g, "edtpastabackup", QString::fromUtf8("Pasta para salvar o BACKUP automático"), 2, 0, 6, 200, sem);
    btpastabackup = reticencias(this, "btpastabackup");
    g->addWidget(btpastabackup, 3, 6);
    cbbackup = new QCheckBox(QStringLiteral("Realizar BACKUP automaticamente ao fechar o sistema"), this);
    cbbackup->setObjectName(QStringLiteral("cbbackup"));
    cbincluirxmlbackup = new QCheckBox(QStringLiteral("Salvar arquivos XML de NFCe e NFe"), this);
    cbincluirxmlbackup->setObjectName(QStringLiteral("cbincluirxmlbackup"));
    cblocal = new QCheckBox(QStringLiteral("F3 - Arquitetura Cliente / Servidor"), this);
    cblocal->setObjectName(QStringLiteral("cblocal"));
    for (QCheckBox* c : {cbbackup, cbincluirxmlbackup, cblocal})
        teclas(c);
    g->addWidget(cbbackup, 4, 0, 1, 3);
    g->addWidget(cbincluirxmlbackup, 4, 3, 1, 3);
    g->addWidget(cblocal, 5, 0, 1, 3);
    edtipserver = campo(g, "edtipserver", QStringLiteral("Nome do Servidor"), 6, 0, 2, 30, sem);
    edtbancoserver = campo(g, "edtbancoserver", QStringLiteral("Nome do banco de dados"), 6, 2, 2, 30, sem);
    edtusuarioserver = campo(g, "edtusuarioserver", QString::fromUtf8("Usuário do banco"), 8, 0, 2, 10, sem);
    edtpwserver = campo(g, "edtpwserver", QString::fromUtf8("Senha do usuário"), 8, 2, 2, 10, sem);
    edtcaminho_servidor_de_arquivos = campo(g, "edtcaminho_servidor_de_arquivos",
                                            QStringLiteral("Caminho do banco de dados no servidor"), 10, 0, 4, 60, sem);
    auto* nota = new QLabel(QString::fromUtf8("(Esta configuração somente é necessária quando o banco de dados for no "
                                              "modo Cliente/Servidor)"),
                            this);
    nota->setWordWrap(true);
    g->addWidget(nota, 11, 4, 1, 3);
    btprocurar = botao(this, "btprocurar", QStringLiteral("Procurar servidor"));
    btconsultaip = botao(this, "btconsultaip", QStringLiteral("Consultar IP do servidor"));
    g->addWidget(btprocurar, 7, 4, 1, 1);
    g->addWidget(btconsultaip, 7, 5, 1, 2);

    auto* manut = new QGridLayout;
    btbackup = botao(this, "btbackup", QStringLiteral("&Backup do banco de dados"));
    btreparar = botao(this, "btreparar", QStringLiteral("&Reparar banco de dados"));
    btresetgrid = botao(this, "btresetgrid",
                        QString::fromUtf8("Resetar a configuração das apresentação de dados (Grids de dados)"));
    manut->addWidget(btbackup, 0, 0);
    manut->addWidget(btreparar, 0, 1);
    manut->addWidget(btresetgrid, 0, 2);
    v->addLayout(manut);
    status = new QLabel(QStringLiteral("* * *"), this);
    status->setObjectName(QStringLiteral("status"));
    v->addWidget(status);
    v->addStretch(1);
    v->addWidget(barra);

    // The file server's path is the tab's last field: ENTER saves.
    aoEnter(edtcaminho_servidor_de_arquivos, [this] { btsalvar->click(); });
    // The shortcut works while the focus is anywhere inside this tab, and F3 stays free for the
    // other tabs of the window.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, cblocal, &QCheckBox::toggle);
    connect(btdados, &QPushButton::clicked, this, [this] { edtdados->setText(SelecionaPasta(edtdados->text())); });
    connect(btpastabackup, &QPushButton::clicked, this,
            [this] { edtpastabackup->setText(SelecionaPasta(edtpastabackup->text())); });
    connect(btprocurar, &QPushButton::clicked, this, [this] { ProcurarServidor(); });
    connect(btconsultaip, &QPushButton::clicked, this, [this] { ConsultarIP(); });
    // The window closes only after a finished backup; a cancelled or failed one leaves it open.
    connect(btbackup, &QPushButton::clicked, this, [this] {
        if (Backup())
            this->form().accept();
    });
    // The window closes whatever the outcome, because Reparar has already shown the files that
    // failed; its returned list is not needed here.
    connect(btreparar, &QPushButton::clicked, this, [this] {
        Reparar();
        this->form().accept();
    });
    connect(btresetgrid, &QPushButton::clicked, this, [this] { ResetarGrades(); });

    using S = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(edtdados, S::Path, QStringLiteral("dados"), K::Text);
    b.bind(edtpastabackup, S::Path, QStringLiteral("BACKUP_Pasta"), K::Text);
    b.bind(cbbackup, S::Path, QStringLiteral("BACKUP_Automatico"), K::Boolean);
    b.bind(cbincluirxmlbackup, S::Path, QStringLiteral("BACKUP_Copiar_XML"), K::Boolean);
    b.bind(cblocal, S::Path, QStringLiteral("local"), K::Boolean);
    b.bind(edtipserver, S::Path, QStringLiteral("hostserver"), K::Text);
    b.bind(edtbancoserver, S::Path, QStringLiteral("banco"), K::Text);
    b.bind(edtusuarioserver, S::Path, QStringLiteral("user"), K::Text);
    // The password is the one field bound as Secret instead of Text.
    b.bind(edtpwserver, S::Path, QStringLiteral("pw"), K::Secret);
    b.bind(edtcaminho_servidor_de_arquivos, S::Path, QStringLiteral("Caminho_Servidor_de_Arquivos"), K::Text);
}

void PaginaBancoDados::Carregar()
{
    binder().load();
    DefineStatusManutencao(status);
}

bool PaginaBancoDados::Salvar()
{
    LocalizacaoBanco nova;
    nova.dados = edtdados->text();
    nova.local = cblocal->isChecked();
    // Host, database and user lose surrounding blanks. The password is taken as typed, since a
    // blank may belong to it.
    nova.hostserver = edtipserver->text().trimmed();
    nova.banco = edtbancoserver->text().trimmed();
    nova.user = edtusuarioserver->text().trimmed();
    nova.pw = edtpwserver->text();
    try {
        // Comes before the save, because it throws when the location does not open: a bad location
        // then never replaces the stored one.
        conectar(nova);
        // Filled in before the save reads the field, so the default is both stored and shown.
        if (edtcaminho_servidor_de_arquivos->text().trimmed().isEmpty())
            edtcaminho_servidor_de_arquivos->setText(kCaminhoServidorPadrao);
        binder().save();
        return true;
    } catch (const std::exception&) {
        // Any standard exception ends here, one from the save as well as one from connecting, and
        // the operator gets the same general message.
        currentSound().beep();
        MostraAlerta(
            QString::fromUtf8("Caminho ou banco de dados com problemas de conexão. Verifique a configuração !!"), 0);
        try {
            // Drops whatever the failed attempt left open, then opens the database of the stored
            // settings, so the rest of the program has a connection again. A second failure is
            // shown and not thrown, so the caller still gets false.
            dm().dbdados.Close();
            AbreBancoDoAjuste(dm());
        } catch (const std::exception& e) {
            MostraAlerta(QString::fromUtf8(e.what()), 0);
        }
        return false;
    }
}

bool PaginaBancoDados::Backup()
{
    const QString escolhido = SalvaArquivo(QString(), QStringLiteral("Arquivos ZIP|*.zip"));
    if (escolhido.isEmpty())
        return false;
    // The chosen name is only the start of the archive names. C:/bk/loja gives
    // C:/bk/loja_dados.zip and, with the XML option, loja_xml_nfe.zip and loja_xml_nfce.zip beside
    // it.
    const QFileInfo info(escolhido);
    const QString pasta = info.absolutePath();
    const QString nome = info.fileName();
    PathSettings path(dm().dblocal);
    path.reload();
    // The window's title label serves as the progress line during the backup, so its text and tone
    // are kept here to be put back afterwards.
    const QString titulo = form().lbtitulo->text();
    const ui::Tone tom = ui::toneOf(*form().lbtitulo);
    // The work runs in this same thread, and the event loop stands still meanwhile. Without the
    // repaint and the handling of pending events, the new text would not show until the step had
    // ended.
    auto aviso = [this](const QString& t) {
        ui::setTone(*form().lbtitulo, ui::Tone::Alert);
        form().lbtitulo->setText(t);
        form().lbtitulo->repaint();
        QCoreApplication::processEvents();
    };
    bool ok = gravar([&] {
        aviso(QStringLiteral("Fazendo backup - Compactando Banco de Dados"));
        // A false result is turned into an exception, so that `gravar` ends the backup as failed
        // and the XML steps are not started.
        if (!CompactaBancoDeDados(pasta + QLatin1Char('/') + nome + QStringLiteral("_dados.zip"),
                                  dm().dbdados.params()))
            throw EInOutError(QString::fromUtf8("Não foi possível copiar o banco de dados: o programa pg_dump não "
                                                "está instalado nesta estação !"));
        if (path.get(PathField::BACKUP_Copiar_XML)) {
            const QString xml = PastaDeDados(path.get(PathField::dados)) + QStringLiteral("/xml/");
            aviso(QStringLiteral("Fazendo backup - Compactando arquivos XML de NFe"));
            CompactaXML(pasta + QLatin1Char('/') + nome + QStringLiteral("_xml_nfe.zip"),
                        xml + QStringLiteral("nfe/*.*"));
            aviso(QStringLiteral("Fazendo backup - Compactando arquivos XML de NFC-e"));
            CompactaXML(pasta + QLatin1Char('/') + nome + QStringLiteral("_xml_nfce.zip"),
                        xml + QStringLiteral("nfce/*.*"));
        }
    });
    // Stands before the test of `ok`, so a failed backup gets its title back too.
    form().lbtitulo->setText(titulo);
    ui::setTone(*form().lbtitulo, tom);
    if (!ok)
        return false;
    currentSound().beep();
    MostraAlerta(QStringLiteral("Backup realizado:") + pasta + QLatin1Char('/') + nome + QStringLiteral(".zip"), 0);
    return true;
}

QStringList PaginaBancoDados::Reparar()
{
    PathSettings path(dm().dblocal);
    path.reload();
    // True in client/server mode. It only chooses the closing message; the files of the data
    // folder are checked in both modes.
    const bool servidor = path.get(PathField::local);
    const QString pasta = PastaDeDados(path.get(PathField::dados));
    QStringList falhas;
    DefineStatusManutencao(status);
    // The shop's database is closed before its files are checked and opened again after the loop;
    // nothing in between may use it.
    dm().dbdados.Close();
    // The server's tables are kept by the database server; the files of the
    // data folder are this workstation's to check.
    for (const QString& arquivo : ListaArquivos(pasta + QStringLiteral("/*.db"))) {
        // The listing gives names without their folder, so the folder is put in front again.
        const QString completo = pasta + QLatin1Char('/') + arquivo;
        // A failure is noted and the loop goes on, so one damaged file does not keep the rest from
        // being checked.
        if (!VerificarTabelaComProgresso(completo))
            falhas << completo;
    }
    try {
        // A failed reopening joins the same list, so the entries can be an error text as well as
        // file paths.
        AbreBancoDoAjuste(dm());
    } catch (const std::exception& e) {
        falhas << QString::fromUtf8(e.what());
    }
    currentSound().beep();
    // Failures come first, whatever the mode. Without any, client/server mode gets a longer
    // message, since the server's own tables were not checked here.
    if (!falhas.isEmpty())
        MostraAlerta2(QStringLiteral("Ocorreram erros ao realizar a análise / reparo do banco de dados."),
                      QStringLiteral("Verifique se existe mais algum sistema em execução. As tabelas que falharam "
                                     "foram :"),
                      falhas, 0);
    else if (servidor)
        MostraAlerta2(QStringLiteral("Tabelas verificadas e reparadas !!"),
                      QString::fromUtf8("As tabelas do banco de dados no servidor são verificadas e mantidas pelo "
                                        "próprio servidor."),
                      std::nullopt, 0);
    else
        MostraAlerta(QStringLiteral("Tabelas verificadas e reparadas !!"), 0);
    return falhas;
}

void PaginaBancoDados::ResetarGrades()
{
    currentSound().beep();
    // With 1 as its last argument the alert is a question, and its answer decides; the plain
    // notices in this class pass 0.
    if (!MostraAlerta(
            QString::fromUtf8("As configuração das apresentações de dados serão restauradas para original ?!"), 1))
        return;
    const QDir pasta(ProgramFolder::path());
    // Takes every *.cnf file directly in the program folder, not in its subfolders, so nothing
    // else worth keeping may be stored there under that extension. The listing gives bare names,
    // hence filePath for the removal.
    for (const QString& arquivo : pasta.entryList({QStringLiteral("*.cnf")}, QDir::Files))
        QFile::remove(pasta.filePath(arquivo));
}

void PaginaBancoDados::ProcurarServidor()
{
    // An empty function counts as a search that found nothing, and then no field changes.
    const QString nome = procuraServidor ? procuraServidor() : QString();
    if (nome.isEmpty())
        return;
    edtipserver->setText(nome);
    // A server found implies client/server mode, so the box is ticked along with the name. Nothing
    // is stored until the operator saves.
    cblocal->setChecked(true);
    PathSettings path(dm().dblocal);
    path.reload();
    // Gives the stored default, or the built-in one when that is empty. It is used only for fields
    // still blank, so what the operator typed stays.
    auto padrao = [](const QString& valor, const QString& seNulo) { return valor.isEmpty() ? seNulo : valor; };
    if (edtbancoserver->text().isEmpty())
        edtbancoserver->setText(padrao(path.get(PathField::SERVIDOR_Banco_Padrao), QStringLiteral("lorvex")));
    if (edtusuarioserver->text().isEmpty())
        edtusuarioserver->setText(padrao(path.get(PathField::SERVIDOR_Usuario_Padrao), QStringLiteral("bhvfg0")));
    // The password has no built-in default: without a stored one there is nothing to fill in. The
    // stored text goes through SecretStore before it reaches the field.
    if (edtpwserver->text().isEmpty())
        edtpwserver->setText(SecretStore::reveal(path.get(PathField::SERVIDOR_Senha_Padrao)));
}

void PaginaBancoDados::ConsultarIP()
{
    PathSettings path(dm().dblocal);
    path.reload();
    // The stored server text can hold more than the host name, so LerServidor takes it apart and
    // only the host is looked up.
    MostraAlerta(QStringLiteral("O IP do servidor é :") + IPDoHost(LerServidor(path.get(PathField::hostserver)).host),
                 0);
}

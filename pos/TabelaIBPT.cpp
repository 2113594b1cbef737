#include "pos/TabelaIBPT.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/Downloads.h"
#include "core/MakerSettings.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "fiscal/services/QvIBPTax.h"
#include "platform/sound/Sound.h"
#include "pos/uprinc.h"
#include "core/ui/kit/Style.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// Keeps the screen painted without letting the operator start anything
// while the table is being loaded.
void atualizaTela() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void titulo(const TelaAtualizacaoIBPT& tela, const QString& texto)
{
    if (!tela.titulo)
        return;
    tela.titulo->setText(texto);
    // A style sheet of the title's own would hide the tone.
    tela.titulo->setStyleSheet({});
    ui::setTone(*tela.titulo, ui::Tone::Alert);
    tela.titulo->repaint();
}

struct LinhaNCM {
    QString cf;
    double est, fed, mun, imp;
};

// The NCM rows of the file; codes shorter than 8 characters are padded with
// zeros on the right. The rows of services (NBS and the service list, which
// the file holds beside the goods), the rows of an exception and codes
// longer than an NCM are left out.
bool lerTabela(const QString& arquivo, QList<LinhaNCM>& linhas, QDate& vigencia, QString& chave)
{
    qvfiscal::TQvIBPTax ibpt;
    try {
        ibpt.AbrirTabela(QFile::encodeName(arquivo).toStdString());
    } catch (const std::exception&) {
        return false; // an empty or unreadable file has no rows
    }
    for (int i = 0; i < ibpt.Itens().Count(); ++i) {
        const auto& item = ibpt.Itens()[i];
        if (item.Tabela != qvfiscal::tabNCM)
            continue;
        QString ncm = QString::fromStdString(item.NCM);
        if (ncm.size() < 8)
            ncm = (ncm + QStringLiteral("00000000")).left(8);
        if (ncm.size() > 8 || !QString::fromStdString(item.Excecao).trimmed().isEmpty())
            continue;
        linhas << LinhaNCM{ncm, item.Estadual, item.FederalNacional, item.Municipal, item.FederalImportado};
    }
    if (ibpt.VigenciaFim() != 0)
        vigencia = FromModelDate(ibpt.VigenciaFim()).date();
    chave = QString::fromStdString(ibpt.ChaveArquivo());
    return true;
}

void carregaNCM(const TelaAtualizacaoIBPT& tela, const QList<LinhaNCM>& linhas, const QDate& vigencia,
                const QString& chave)
{
    Database& banco = dm().dbdados;
    if (tela.barra) {
        if (tela.painel)
            tela.barra->setGeometry(tela.painel->geometry());
        tela.barra->setMaximum(static_cast<int>(linhas.size()));
        tela.barra->setValue(0);
        tela.barra->show();
        tela.barra->raise();
    }
    atualizaTela();
    Transaction tx(banco);
    QSet<QString> carregados;
    int i = 0;
    for (const LinhaNCM& l : linhas) {
        if (tela.barra)
            tela.barra->setValue(++i);
        atualizaTela();
        carregados.insert(l.cf);
        if (banco.Exec(QStringLiteral("update cf set ibpt_aliq_est=?,ibpt_aliq_fed=?,ibpt_aliq_mun=?,ibpt_aliq_imp=? "
                                      "where cf=?"),
                       {l.est, l.fed, l.mun, l.imp, l.cf})
            == 0)
            banco.Exec(QStringLiteral("insert into cf (cf,ibpt_aliq_est,ibpt_aliq_fed,ibpt_aliq_mun,ibpt_aliq_imp) "
                                      "values (?,?,?,?,?)"),
                       {l.cf, l.est, l.fed, l.mun, l.imp});
    }
    banco.Exec(QStringLiteral("update sistema set ibpt_vigencia=?,ibpt_chave=?"), {vigencia, chave});

    // The codes the new table no longer holds.
    const RowSet todos = banco.Select(QStringLiteral("select cf from cf"));
    if (tela.barra) {
        tela.barra->setMaximum(static_cast<int>(todos.rows.size()));
        tela.barra->setValue(0);
    }
    for (const Row& r : todos.rows) {
        if (tela.barra)
            tela.barra->setValue(tela.barra->value() + 1);
        const QString cf = r.value(0).toString();
        if (!carregados.contains(cf))
            banco.Exec(QStringLiteral("delete from cf where cf=?"), {cf});
    }
    tx.commit();
}

// The state a file of the institute is named for ("TabelaIBPTaxSP26.1.A.csv"
// is SP); empty when its name says none.
QString EstadoDoArquivo(const QString& nome)
{
    static const QRegularExpression padrao(QStringLiteral("TabelaIBPTax([A-Za-z]{2})"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = padrao.match(QFileInfo(nome).fileName());
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

void avisar(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// What the operator is told of a table that was loaded: a table whose
// validity has already ended is loaded all the same (it is the best the
// shop has) but said to be out of date.
void avisarConclusao(const QDate& vigencia)
{
    if (vigencia.isValid() && vigencia < Clock::today())
        avisar(QString::fromUtf8("A tabela IBPT foi carregada, mas a vigência dela terminou em %1: os tributos "
                                 "aproximados podem estar desatualizados. Carregue a tabela atual !")
                   .arg(vigencia.toString(QStringLiteral("dd/MM/yyyy"))));
    else
        avisar(QString::fromUtf8("Atualização concluída !"));
}

// Loads the file (named `nome` where it came from); the failures are said,
// the success is not. `vigencia` is the end of the loaded table's validity.
bool carregarTabela(const QString& arquivo, const QString& nome, const TelaAtualizacaoIBPT& tela, bool baixada,
                    QDate& vigencia)
{
    const QString uf = SistemaSettings(dm().dbdados).get(SistemaField::uf).trimmed().toUpper();
    const QString estado = EstadoDoArquivo(nome);
    if (!estado.isEmpty() && !uf.isEmpty() && estado != uf) {
        avisar(QString::fromUtf8("A tabela IBPT %1 é do estado %2 e a loja é de %3 !")
                   .arg(QFileInfo(nome).fileName(), estado, uf));
        return false;
    }
    QList<LinhaNCM> linhas;
    vigencia = Clock::today();
    QString chave;
    titulo(tela, QStringLiteral("Processando banco de dados..."));
    const qsizetype armazenados = dm().dbdados.SelectValue(QStringLiteral("select count(*) from cf")).toLongLong();
    // A table with no rows, or cut short, would empty the NCM table.
    if (!lerTabela(arquivo, linhas, vigencia, chave) || linhas.isEmpty() || linhas.size() * 2 < armazenados) {
        avisar(baixada ? QString::fromUtf8("A tabela baixada está incompleta. Tente mais tarde !!")
                       : QString::fromUtf8("A tabela IBPT %1 está incompleta !").arg(QFileInfo(nome).fileName()));
        return false;
    }
    carregaNCM(tela, linhas, vigencia, chave);
    if (tela.barra)
        tela.barra->hide();
    GravaLogDiario(QString::fromUtf8("ATUALIZAÇÃO DA TABELA DE NCM - ") + QFileInfo(nome).fileName());
    return true;
}

// The table of the download address, into "TabelaIBPTax.csv" of the program
// folder only when it came whole (the last one stays otherwise).
bool baixarTabela(const QString& url, const TelaAtualizacaoIBPT& tela, QDate& vigencia)
{
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        avisar(QString::fromUtf8("O endereço da tabela IBPT deve começar com https:// !"));
        return false;
    }
    titulo(tela, QStringLiteral("Fazendo download da tabela do NCM..."));
    const QString arquivo = ProgramFolder::file(QStringLiteral("TabelaIBPTax.csv"));
    if (!BaixaArquivo(url, arquivo)) {
        avisar(QStringLiteral("Download da tabela falhou. Tente mais tarde !!"));
        return false;
    }
    return carregarTabela(arquivo, QUrl(url).fileName(), tela, true, vigencia);
}

} // namespace

QString HostDownloadFabricante()
{
    const QString host = PathSettings(dm().dblocal).get(PathField::SERVICOS_Host_Download).trimmed();
    return host.isEmpty() ? host_qvd_ws() : host;
}

bool ImportarTabelaIBPT(const QString& arquivo, const TelaAtualizacaoIBPT& tela)
{
    if (!QFileInfo(arquivo).isFile()) {
        avisar(QString::fromUtf8("Arquivo %1 não encontrado !").arg(arquivo));
        return false;
    }
    QDate vigencia;
    const bool carregada = carregarTabela(arquivo, arquivo, tela, false, vigencia);
    if (carregada)
        avisarConclusao(vigencia);
    return carregada;
}

void AtualizarTabelaIBPT(const TelaAtualizacaoIBPT& tela)
{
    const QString legenda = tela.titulo ? tela.titulo->text() : QString();
    const QString estilo = tela.titulo ? tela.titulo->styleSheet() : QString();
    const ui::Tone tom = tela.titulo ? ui::toneOf(*tela.titulo) : ui::Tone::Plain;
    bool carregada = false;
    QDate vigencia;

    const QString url = ConfignfSettings(dm().dbdados).get(ConfignfField::IBPT_URL_Download).trimmed();
    if (!url.isEmpty()) {
        carregada = baixarTabela(url, tela, vigencia);
    } else {
        // No address: the table of the shop's state comes from a file.
        const QString arquivo = AbreArquivo();
        if (!arquivo.isEmpty())
            carregada = carregarTabela(arquivo, arquivo, tela, false, vigencia);
    }
    if (tela.barra)
        tela.barra->hide();

    titulo(tela, QStringLiteral("Fazendo download da tabela CEST..."));
    const QString cest = ProgramFolder::file(QStringLiteral("tabela_cest.txt"));
    if (BaixaArquivo(QStringLiteral("http://") + HostDownloadFabricante() + QStringLiteral("/tabela_cest.txt"), cest)) {
        titulo(tela, QStringLiteral("Atualizando a tabela CEST..."));
        ImportaTabelaCEST(cest);
    }
    if (tela.titulo) {
        tela.titulo->setText(legenda);
        tela.titulo->setStyleSheet(estilo);
        ui::setTone(*tela.titulo, tom);
    }
    // Only a table that was loaded is an update done; a failure has said so.
    if (carregada)
        avisarConclusao(vigencia);
}

void AtualizarTabelaIBPT()
{
    TelaAtualizacaoIBPT tela;
    if (Tfrmprinc* f = frmprinc()) {
        tela.titulo = f->NFCe_Titulo;
        tela.painel = f->painel_titulo;
        tela.barra = f->barra_progresso;
    }
    AtualizarTabelaIBPT(tela);
}

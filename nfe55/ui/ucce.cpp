/*
 * Sends a correction letter (CC-e) for an NF-e and keeps its text and the authority's answer.
 * CartaCorrecaoNFe is the entry point and decides between a first letter, a further one and a
 * reprint of the last. The form shows the note's data, and btokClick builds the event from the
 * archived XML, sends it and, if no answer comes, queries the note before deciding the outcome.
 * Each letter's sequence number derives from the rows in nfe_cce, so storing a row also moves the
 * next number on. Sending and printing work on the fiscal module's shared component, whose lists
 * are cleared before being refilled.
 */
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/EventoNaConsulta.h"
#include "nfe55/ui/RespostaNaoArquivada.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DocumentChecks.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/HoraFiscal.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <exception>
#include <optional>

using namespace qvfiscal;

namespace {

QString QTexto(const std::string& s) { return QString::fromStdString(s); }

// Reads the row afresh on each call, so sending does not depend on what the form showed when it
// opened.
Leitura LerNFe(int numero) { return Ler(QStringLiteral("select * from nfe where numero=?"), {numero}); }

// The event loaded in the component printed on the workstation's printer.
void ImprimeEvento(bool pdf)
{
    // Sets the printer and preview choice from this workstation's settings each time, because the
    // component is shared. With pdf true the PDF is made before printing; the reprint passes false
    // and only prints.
    TQvNFe& nfe = dmfiscal().nfe();
    if (TQvDFeDANFeReport* danfe = nfe.DANFE()) {
        const PathSettings path(dm().dblocal);
        danfe->Impressora = path.get(PathField::NFe_Impressora_Padrao_Nome).toStdString();
        danfe->MostraPreview = path.get(PathField::NFe_DANFE_Mostrar_preview);
    }
    if (pdf)
        nfe.ImprimirEventoPDF();
    nfe.ImprimirEvento();
}

} // namespace

// The note's fields are filled here for display only; btokClick reads the row again and takes
// nothing from them but the typed correction in edtcorrecao.
Tfrmcce::Tfrmcce(int numero, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setObjectName(QStringLiteral("frmcce"));
    setWindowTitle(QStringLiteral("Carta de Correção Eletrônica"));
    lbtitulo = ui::titleBar(this, QStringLiteral("Carta de Correção - CCe"), ui::TitleSize::Large, "lbtitulo");
    lbtitulo->setAlignment(Qt::AlignCenter);
    edtcorrecao = new QPlainTextEdit(this);
    edtcorrecao->setObjectName(QStringLiteral("edtcorrecao"));
    edtcorrecao->installEventFilter(this);
    edtnnf = ui::textField(this, "edtnnf", {.access = ui::Access::Shown});
    edtdemi = ui::textField(this, "edtdemi", {.access = ui::Access::Shown});
    edtnome = ui::textField(this, "edtnome", {.access = ui::Access::Shown});
    edtcnpj = ui::textField(this, "edtcnpj", {.access = ui::Access::Shown});
    edtvnf = ui::textField(this, "edtvnf", {.access = ui::Access::Shown});
    btok = new QPushButton(QStringLiteral("&Enviar"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btcancela = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btcancela->setObjectName(QStringLiteral("btcancela"));
    for (QPushButton* b : {btok, btcancela}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btcancela, &QPushButton::clicked, this, &QDialog::reject);

    const Leitura lida = LerNFe(numero_);
    const LinhaLida nfe = lida.primeira();
    edtnnf->setText(nfe.texto("nNF"));
    // An empty date gives an invalid QDate, whose text is empty, so the field stays blank.
    edtdemi->setText(nfe.valor("dEmi").toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edtnome->setText(nfe.texto("nome"));
    edtcnpj->setText(nfe.texto("cnpj"));
    edtvnf->setText(FormataValor(nfe.numero("Total_ICMSTot_vNF")).trimmed());

    auto* dados = new QGridLayout;
    const std::pair<const char*, QLineEdit*> campos[] = {{"NF Nro.", edtnnf},
                                                         {"Emissão", edtdemi},
                                                         {"Nome / Razão social do destinatário", edtnome},
                                                         {"CNPJ .Dest.", edtcnpj},
                                                         {"Valor da NFe R$", edtvnf}};
    int linha = 0;
    for (const auto& [rotulo, e] : campos) {
        dados->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        // The row number advances only here, after the label has used it, which keeps label and
        // field on the same line.
        dados->addWidget(e, linha++, 1);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btok);
    botoes->addStretch();
    botoes->addWidget(btcancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbtitulo);
    layout->addLayout(dados);
    layout->addWidget(new QLabel(QStringLiteral("Descrição da(s) correção(ões)"), this));
    layout->addWidget(edtcorrecao, 1);
    layout->addLayout(botoes);
    resize(720, 480);
}

void Tfrmcce::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs on every show, but the flag lets it act once, so showing the form again does not overwrite
// what was typed. The earlier letter is filled in here and not in the constructor because
// CartaCorrecaoNFe sets possui_cce and linhas_cce after construction.
void Tfrmcce::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    if (possui_cce && !linhas_cce.isEmpty())
        edtcorrecao->setPlainText(linhas_cce.join(u'\n'));
    edtcorrecao->setFocus();
}

// Escape inside the memo goes through the button's click, the same way out as the mouse, and is
// consumed so that it is not handled twice.
bool Tfrmcce::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtcorrecao && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        btcancela->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true only when the letter is registered, by the direct answer or by the query. A false
// return leaves the form open with its text.
bool Tfrmcce::btokClick()
{
    Database& banco = dm().dbdados;
    // Refreshed before ConfigurarNFe, so that settings changed elsewhere since these tables were
    // opened are there when it runs. Tables that are not open are skipped.
    for (DataSet* t : {&dm().tblconfignf, &dm().tblsistema})
        if (t->Active())
            t->Refresh();
    ConfigurarNFe();
    // The sequence follows the letters the document has stored (the
    // table's own key numbers every document's letters together).
    const int sequencia =
        banco.SelectValue(QStringLiteral("select count(*) from nfe_cce where numero=?"), {numero_}).toInt() + 1;
    const Leitura lida = LerNFe(numero_);
    const LinhaLida nfe = lida.primeira();
    const QString enviado = nfe.texto("Arquivo_XML_Enviado").trimmed();
    if (enviado.isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O XML da NFe não está disponível para realizar a operação (CCe) !"), 0);
        return false;
    }
    TQvNFe& componente = dmfiscal().nfe();
    TNotasFiscais& notas = componente.NotasFiscais();
    notas.Clear();
    const QString texto = LeTextoServidor(PastaXMLNFe(), enviado);
    if (texto.isEmpty() || !notas.LoadFromString(texto.toStdString()) || notas.Count() == 0)
        return false;

    // The memo's lines as the letter's text has always been kept: CR LF.
    const QString digitado = edtcorrecao->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // Two versions of the text go on from here: digitado, with its line breaks, is stored for
    // later editing, and correcao, on a single line without accents, is sent. Each CR and each LF
    // becomes a space, so a line break leaves two spaces.
    QString correcao = digitado;
    correcao.replace(u'\r', u' ').replace(u'\n', u' ');
    correcao = RemoveAcentos(correcao);

    const TNFe& nota = notas.Items(0).NFe();
    TInfEventoCollection& eventos = componente.EventoNFe().Evento;
    // Emptied first so that the event added next is number 0, the one whose answer is read after
    // sending.
    eventos.Clear();
    TInfEvento& ev = eventos.New().InfEvento;
    ev.chNFe = nota.procNFe.chNFe;
    ev.CNPJ = SomenteNumeros(SistemaSettings(banco).get(SistemaField::cnpj)).toStdString();
    ev.tpEvento = teCCe;
    ev.nSeqEvento = sequencia;
    // Must come before dhEvento, which reads the cOrgao set here to find the state whose time zone
    // applies.
    ev.SetcOrgao(nota.Ide.cUF);
    ev.detEvento.xCorrecao = correcao.toStdString();
    ev.dhEvento = AgoraNoFusoDoEstado(componente, UFDoOrgao(ev.cOrgao()));
    QStringList erros;
    try {
        componente.EnviarEvento(sequencia);
    } catch (const std::exception& e) {
        // A non-empty erros is what marks a missing answer from here on; a refusal by the
        // authority arrives without an exception and leaves it empty.
        erros << QString::fromUtf8(e.what());
    }
    const TRetInfEvento& resposta = eventos[0].RetInfEvento;
    int cStat = erros.isEmpty() ? resposta.cStat : 0;
    std::string registro = resposta.XML;
    // An answer that never came back leaves the letter unknown, not refused:
    // the query of the note's key tells whether the authority registered it.
    std::optional<EventoNaConsulta> consultado;
    if (!erros.isEmpty()) {
        GravaLogDiario(QStringLiteral("CCe DA NFe. NR.") + nfe.texto("nNF") + QStringLiteral(" SEM RESPOSTA DA SEFAZ ")
                       + erros.front().section(u'\n', 0, 0).trimmed());
        // The query asks for this very sequence, so an earlier letter on the same note is not
        // taken for the one just sent.
        consultado = ConsultarEventoDaNota(componente, "110110", sequencia);
        if (!consultado->procEvento.empty()) {
            // A letter found by the query joins the normal success path, with the queried event in
            // place of the missing answer. If none is found, cStat stays 0 and the failure
            // messages below apply.
            cStat = 135;
            registro = consultado->procEvento;
        }
    }

    auto guardaCarta = [&] {
        InserirLinhaNFe("nfe_cce", {{QStringLiteral("numero"), numero_},
                                    {QStringLiteral("dados_correcao"), digitado},
                                    {QStringLiteral("data"), Clock::today()}});
    };
    if (cStat == 100 || cStat == 135) {
        // The time down to milliseconds gives each letter its own file: note 1520 yields
        // "CCE-1520-" plus seventeen digits, so a second letter does not replace the first.
        const QString arquivo = QStringLiteral("CCE-") + nfe.texto("nNF") + u'-'
                                + Clock::now().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".xml");
        // The answer first: a letter the document names is in the archive.
        const bool arquivado = GravaTextoServidor(QTexto(registro), PastaXMLNFe(), arquivo);
        if (!arquivado) {
            GuardarRespostaNaoArquivada(registro, arquivo, QStringLiteral("da CCe"), nfe.texto("nNF"));
        }
        {
            // The letter's row is stored even if archiving failed, because the authority has
            // already counted it and the next sequence must move on. The document's file name
            // changes only when the new file exists.
            Transaction tx(banco);
            guardaCarta();
            if (arquivado)
                AtualizarLinhaNFe(numero_, {{QStringLiteral("Arquivo_XML_Carta_Correcao"), arquivo}});
            tx.commit();
        }
        AtualizarTabelasNFe(numero_);
        if (consultado) {
            // The print-out is the letter registered.
            eventos.Clear();
            componente.EventoNFe().LerXMLFromString(registro);
        }
        // Printed after the commit, so a printing problem cannot undo the record of a registered
        // letter.
        ImprimeEvento(true);
        if (consultado) {
            currentSound().beep();
            MostraAlerta2(QStringLiteral("A SEFAZ não respondeu à CCe !"),
                          QStringLiteral("A consulta da NF-e confirma a carta de correção registrada."), erros, 0);
        }
        accept();
        return true;
    }
    // The authority already holds an event with this sequence, so the text is stored to move the
    // count on. With one letter stored, sequence 2 answered by 573 leaves two rows, and the next
    // try sends 3. The attempt still ends as a failure with the form open.
    if (cStat == 573) {
        Transaction tx(banco);
        guardaCarta();
        tx.commit();
        AtualizarTabelasNFe(numero_);
    }
    currentSound().beep();
    // Reaching this point with a query made means that it returned no event: either it answered
    // without the letter, or it got no answer either. The two cases get different advice.
    if (consultado) {
        MostraAlerta2(QStringLiteral("A SEFAZ não respondeu à CCe !"),
                      consultado->respondeu
                          ? QStringLiteral("A carta de correção não foi registrada (consulta: %1 %2). Tente de novo.")
                                .arg(consultado->cStat)
                                .arg(QTexto(consultado->xMotivo))
                          : QStringLiteral("A consulta da NF-e também não teve resposta: envie a carta de novo."),
                      erros, 0);
        return false;
    }
    MostraAlerta2(QStringLiteral("Falha na emissão da CCe"), QString::number(cStat) + u' ' + QTexto(resposta.xMotivo),
                  erros, 0);
    return false;
}

// With no letter stored it opens a blank form. Otherwise it asks: yes opens the form with the last
// text to send a further letter, and no reprints the archived one.
void CartaCorrecaoNFe(int numero)
{
    const RowSet cartas = dm().dbdados.Select(
        QStringLiteral("select dados_correcao from nfe_cce where numero=? order by numero_sequencial"), {numero});
    if (cartas.rows.empty()) {
        Tfrmcce form(numero, ModalDialogs::mainWindow());
        ModalDialogs::exec(form, {form.windowTitle()});
        return;
    }
    currentSound().beep();
    if (MostraAlerta(QStringLiteral("Esta NFe já possui uma CCe emitida. Deseja sobrepor a anterior  ?!"), 1)) {
        Tfrmcce form(numero, ModalDialogs::mainWindow());
        form.possui_cce = true;
        // Rows come in numero_sequencial order, so the last is the newest letter. Sending adds a
        // row with the next sequence; the earlier rows stay.
        const QVariant ultima = cartas.rows.back().value(0);
        // Splitting at CR LF or a bare LF undoes the stored line breaks. A null text leaves the
        // list empty, and the form then opens with a blank memo.
        if (!ultima.isNull())
            form.linhas_cce = ultima.toString().split(QRegularExpression(QStringLiteral("\r?\n")));
        ModalDialogs::exec(form, {form.windowTitle()});
        return;
    }
    // The reprint of the last letter.
    ConfigurarNFe();
    const QString arquivo = LerNFe(numero).primeira().texto("Arquivo_XML_Carta_Correcao").trimmed();
    // The name can be empty although letters are stored, as when archiving failed or the row came
    // from a 573; there is then no file to print.
    if (arquivo.isEmpty())
        return;
    TQvNFe& componente = dmfiscal().nfe();
    // Clears the events left by an earlier operation, so that the print-out comes from the
    // archived letter.
    componente.EventoNFe().Evento.Clear();
    componente.EventoNFe().LerXMLFromString(LeTextoServidor(PastaXMLNFe(), arquivo).toStdString());
    ImprimeEvento(false);
}

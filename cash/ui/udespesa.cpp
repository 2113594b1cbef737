/*
 * Records a cash expense or edits one already recorded, with one dialog for both. The entry points
 * fill the read-only fields (amount, form, date, time) and set novo_lancamento before the dialog
 * is shown, since FormActivate and salvar choose their path by it. A new expense goes from salvar
 * to LancarDespesa, which writes the expense and its cash movement together, and may then be
 * printed; an edit goes to AlterarDespesa, which changes the descriptive columns alone. Both paths
 * reopen the shared table tbldespesas and look up the saved row in it.
 */
#include "cash/ui/udespesa.h"

#include "cash/ui/uqrdespesa.h"
#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/MovimentoCaixa.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "products/ugruposdesp.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// These formats write the date and time fields and also read them back in salvar, so both
// directions have to share them.
const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kHora = QStringLiteral("HH:mm:ss");

} // namespace

// The edit path depends on this table's current row: EditarDespesa and FormActivate read it, and
// salvar takes from it the number of the row to update.
DataSet& tbldespesas() { return dm().Tabela(QStringLiteral("tbldespesas"), dm().dbdados, QStringLiteral("despesas")); }

double LancarDespesa(const Despesa& d)
{
    // The expense and its cash movement stand or fall together: an exception before the commit
    // leaves neither in the database.
    Transaction tx(dm().dbdados);
    // The same number goes into the expense row and the cash movement, which links the two, and it
    // is returned so that salvar can find the new row.
    const double movimento = ProximoMovimento();
    const TerminalState& s = terminal();
    dm().dbdados.Exec(QStringLiteral("insert into despesas (data,hora,documento,descricao,valor,turno_numero,grupo,"
                                     "movimento,forma_pagamento,CODIGO_OPERADOR) values (?,?,?,?,?,?,?,?,?,?)"),
                      {d.data, d.hora, RemoveAcentos(d.documento), RemoveAcentos(d.descricao), d.valor,
                       s.Terminal_numero_do_turno, RemoveAcentos(d.grupo), movimento, d.forma,
                       s.login.Usuario_secundario_codigo});
    LancarMovimentoCaixa(d.forma, 5, 0, Moeda(d.valor), movimento);
    tx.commit();
    return movimento;
}

// Amount, payment form, date and movement number are not touched, so the cash movement already
// recorded still agrees with the expense.
void AlterarDespesa(int numero, const QString& documento, const QString& descricao, const QString& grupo)
{
    Transaction tx(dm().dbdados);
    dm().dbdados.Exec(QStringLiteral("update despesas set documento=?,descricao=?,grupo=? where numero=?"),
                      {RemoveAcentos(documento), RemoveAcentos(descricao), RemoveAcentos(grupo), numero});
    tx.commit();
}

Tfrmdespesa::Tfrmdespesa(QWidget* parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmdespesa"));
    setWindowTitle(QStringLiteral("Lançamento de despesa"));
    setFixedSize(858, 394);
    // Cleared here so that LancarDespesaDoCaixa reports this dialog's result and not that of an
    // earlier operation.
    terminal().operacao_realizada = false;

    const auto edit = [this](const char* nome, int tamanho, bool fixo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        QFont f = font();
        f.setPointSize(12);
        f.setBold(fixo);
        e->setFont(f);
        if (fixo) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            ui::setRole(*e, ui::Role::ReadOnlyField);
        }
        return e;
    };
    edtvalor = edit("edtvalor", 20, true);
    edtvalor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtforma = edit("edtforma", 40, true);
    edtdata = edit("edtdata", 10, true);
    edthora = edit("edthora", 8, true);
    edtdescricao = edit("edtdescricao", 30, false);
    // The stored document is 20 characters wide.
    edtdocumento = edit("edtdocumento", 20, false);
    edtgrupo = edit("edtgrupo", 30, false);

    btbuscagrupo = ui::button(this, "btbuscagrupo", QStringLiteral("F2 - Selecionar grupo"), ui::Focus::Kept, 40);
    footer(
        {{btsalva, "btsalva", QStringLiteral("&Salvar")}, {btcancela, "btcancela", QStringLiteral("ESC - Cancelar")}},
        {.inFocusChain = false, .minimumHeight = 40});
    connect(btbuscagrupo, &QPushButton::clicked, this, &Tfrmdespesa::btbuscagrupoClick);
    connect(btsalva, &QPushButton::clicked, this, [this] { btsalvaClick(); });
    connect(btcancela, &QPushButton::clicked, this, &Tfrmdespesa::btcancelaClick);

    for (QLineEdit* e : {edtdescricao, edtdocumento, edtgrupo})
        EditKeys::upperCase(e);
    EditKeys::Options setas;
    setas.arrows = true;
    EditKeys::install(edtdescricao, btcancela, setas);
    EditKeys::install(edtdocumento, btcancela, setas);
    // The group has a filter of its own, because there Enter saves and F2 opens the group choice.
    edtgrupo->installEventFilter(this);

    const auto rotulo = [this](const QString& texto) { return ui::boldLabel(this, texto); };
    auto* campos = new QGridLayout;
    campos->addWidget(rotulo(QStringLiteral("Valor R$")), 0, 0);
    campos->addWidget(rotulo(QStringLiteral("Forma de pagamento")), 0, 1);
    campos->addWidget(rotulo(QStringLiteral("Data e hora")), 0, 2, 1, 2);
    campos->addWidget(edtvalor, 1, 0);
    campos->addWidget(edtforma, 1, 1);
    campos->addWidget(edtdata, 1, 2);
    campos->addWidget(edthora, 1, 3);
    campos->addWidget(rotulo(QStringLiteral("Descrição")), 2, 0, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Documento")), 2, 2, 1, 2);
    campos->addWidget(edtdescricao, 3, 0, 1, 2);
    campos->addWidget(edtdocumento, 3, 2, 1, 2);
    campos->addWidget(rotulo(QStringLiteral("Grupo de despesas")), 4, 0, 1, 2);
    campos->addWidget(edtgrupo, 5, 0, 1, 2);
    campos->addWidget(btbuscagrupo, 5, 2, 1, 2);
    campos->setColumnStretch(0, 2);
    campos->setColumnStretch(1, 3);
    campos->setColumnStretch(2, 2);
    campos->setColumnStretch(3, 1);
    body()->addSpacing(8);
    body()->addLayout(campos);
    body()->addStretch();
    lbtitulo = headline(QStringLiteral("Edição de lançamento de despesa"), Headline::LargeBar);
    lbtitulo->setAlignment(Qt::AlignCenter);
    setTabOrder(edtdescricao, edtdocumento);
    setTabOrder(edtdocumento, edtgrupo);
}

void Tfrmdespesa::showEvent(QShowEvent* event)
{
    EditorFrame::showEvent(event);
    FormActivate();
}

void Tfrmdespesa::FormActivate()
{
    // Runs once for the dialog; on a later show event it would replace edits in progress with the
    // table's values.
    if (ativado_)
        return;
    ativado_ = true;
    ModalDialogs::centreOnMainWindow(*this);
    if (!novo_lancamento) {
        DataSet& t = tbldespesas();
        edtdescricao->setText(t.FieldByName(QStringLiteral("descricao")).AsString());
        edtdocumento->setText(t.FieldByName(QStringLiteral("documento")).AsString());
        edtgrupo->setText(t.FieldByName(QStringLiteral("grupo")).AsString());
    }
    edtdescricao->selectAll();
    edtdescricao->setFocus();
}

void Tfrmdespesa::btbuscagrupoClick()
{
    if (const QString grupo = EscolherGrupoDespesa(0); !grupo.isEmpty())
        edtgrupo->setText(grupo);
    edtgrupo->setFocus();
}

bool Tfrmdespesa::btsalvaClick()
{
    // Enter in the group field calls this method directly, where a disabled button would not stop
    // it, so the state is tested here.
    if (!btsalva->isEnabled()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Tenha paciência, o sistema está processando sua requisição !"), 0);
        return false;
    }
    btsalva->setEnabled(false);
    // Enables the button again on every way out, including an exception not caught below.
    const auto reativa = qScopeGuard([this] { btsalva->setEnabled(true); });
    try {
        return salvar();
    } catch (const EDatabaseError& e) {
        // Rolled back: nothing of the expense was written.
        currentSound().beep();
        MostraAlerta(e.message(), 0);
        return false;
    }
}

bool Tfrmdespesa::salvar()
{
    const double valor = TextoParaValor(edtvalor->text());
    const QString forma = edtforma->text().trimmed();
    // Nothing is written and the dialog stays open; written this way, the test also turns away a
    // NaN amount.
    if (!(valor > 0) || forma.isEmpty())
        return false;
    const QString descricao = edtdescricao->text();
    const QString documento = edtdocumento->text();
    const QString grupo = edtgrupo->text();
    DataSet& t = tbldespesas();
    if (novo_lancamento) {
        // Logged before the database write, so an attempt that fails there has its line too.
        GravaLogDiario(QStringLiteral("DESPESA - ") + forma + QStringLiteral(" R$ ") + edtvalor->text() + u' '
                       + descricao + QStringLiteral(" DOC ") + documento + QStringLiteral(" GRUPO ") + grupo);
        const double movimento =
            LancarDespesa({QDate::fromString(edtdata->text(), kData), QTime::fromString(edthora->text(), kHora), forma,
                           valor, descricao, documento, grupo});
        // Reopening reads the table again with the new row in it. The search goes by movement
        // number because that is what LancarDespesa returns; the row's own numero is not known
        // here.
        t.Close();
        t.Open();
        t.Locate(QStringLiteral("movimento"), movimento);
        // Set once the expense is committed and before the print question, so neither the answer
        // nor a printer failure changes the result.
        terminal().operacao_realizada = true;
        if (MostraAlerta(QStringLiteral("Imprimir comprovante de despesa ?!"), 1))
            imprimirComprovante();
    } else {
        // Read before Close, while the row being edited is still current; it serves both the
        // update and finding the row again.
        const int numero = t.FieldByName(QStringLiteral("numero")).AsInteger();
        AlterarDespesa(numero, documento, descricao, grupo);
        t.Close();
        t.Open();
        t.Locate(QStringLiteral("numero"), numero);
    }
    accept();
    return true;
}

void Tfrmdespesa::btcancelaClick() { reject(); }

// Builds the slip as text lines without printing it. Description and group get a line only when
// filled: with both empty there are 9 lines, with both filled 11, the last four being the space to
// sign.
QStringList Tfrmdespesa::LinhasComprovante(const QString& data, const QString& hora, const QString& forma,
                                           const QString& valor, const QString& descricao, const QString& grupo,
                                           int largura)
{
    QStringList linhas{CentralizadoExpandido(QStringLiteral("D E S P E S A")), RepeteCaractere(u'-', largura),
                       QStringLiteral("Data : ") + data + u' ' + hora, QStringLiteral("Forma : ") + forma,
                       QStringLiteral("Valor : ") + valor};
    if (!descricao.isEmpty())
        linhas << descricao;
    if (!grupo.isEmpty())
        linhas << grupo;
    linhas << QString() << QString() << QStringLiteral("         ______________________________") << QString();
    return linhas;
}

void Tfrmdespesa::imprimirComprovante()
{
    const double valor = TextoParaValor(edtvalor->text());
    const QString forma = edtforma->text().trimmed();
    // The expense is recorded: a printer that fails is told, nothing more.
    try {
        if (PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo) == 1) {
            ImprimirTqrdespesa(
                {edtdescricao->text(), edtdocumento->text(), edtgrupo->text(), forma, FormataValor(valor).trimmed()});
            return;
        }
        // The text print services may be unset. Without ImprimirTextoComCabecalho no slip comes
        // out, without ConfigurarImpressoraTexto the setup is skipped, and without
        // LarguraImpressora the slip is laid out 48 columns wide.
        const ServicosImpressao& s = servicosImpressao();
        if (!s.ImprimirTextoComCabecalho)
            return;
        if (s.ConfigurarImpressoraTexto)
            s.ConfigurarImpressoraTexto(99);
        const int largura = s.LarguraImpressora ? s.LarguraImpressora(QString(), QString()) : 48;
        // The expense's moment in the shop's legal time, as every printed time.
        const QDateTime lancada =
            HoraDaLoja(QDateTime(QDate::fromString(edtdata->text(), kData), QTime::fromString(edthora->text(), kHora)));
        // When the fields do not give a valid moment, their text is printed unchanged.
        const QString data = lancada.isValid() ? lancada.toString(kData) : edtdata->text();
        const QString hora = lancada.isValid() ? lancada.toString(kHora) : edthora->text();
        s.ImprimirTextoComCabecalho(
            LinhasComprovante(data, hora, forma, FormataValor(valor), edtdescricao->text(), edtgrupo->text(), largura),
            true);
    } catch (const std::exception& e) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(e.what()), 0);
    }
}

bool Tfrmdespesa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtgrupo || event->type() != QEvent::KeyPress)
        return EditorFrame::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btsalvaClick(); return true;
    case Qt::Key_Escape: btcancelaClick(); return true;
    case Qt::Key_F2: btbuscagrupoClick(); return true;
    case Qt::Key_Up: edtdocumento->setFocus(); return true;
    // Down wraps round to the first editable field.
    case Qt::Key_Down: edtdescricao->setFocus(); return true;
    default: return EditorFrame::eventFilter(watched, event);
    }
}

bool LancarDespesaDoCaixa(double valor, const QString& forma)
{
    Tfrmdespesa form(ModalDialogs::mainWindow());
    // One clock reading serves both fields: read separately around midnight, the date could be the
    // old day and the time 00:00:00 of the new one.
    const QDateTime agora = Clock::now();
    form.edtvalor->setText(FormataValor(valor).trimmed());
    form.edtforma->setText(forma);
    form.edtdata->setText(agora.toString(kData));
    form.edthora->setText(agora.toString(kHora));
    form.novo_lancamento = true;
    ModalDialogs::exec(form, {form.windowTitle()});
    // True once an expense was committed; the constructor cleared the flag, so cancelling gives
    // false.
    return terminal().operacao_realizada;
}

bool EditarDespesa()
{
    DataSet& t = tbldespesas();
    // The dialog is filled from the current row, so a closed or empty table ends here.
    if (!t.Active() || t.IsEmpty())
        return false;
    const auto campo = [&t](const char* nome) -> Field& { return t.FieldByName(QString::fromLatin1(nome)); };
    Tfrmdespesa form(ModalDialogs::mainWindow());
    form.edtvalor->setText(FormataValor(campo("valor").AsFloat()).trimmed());
    form.edtforma->setText(campo("forma_pagamento").AsString());
    form.edtdata->setText(campo("data").Value().toDate().toString(kData));
    form.edthora->setText(campo("hora").Value().toTime().toString(kHora));
    form.novo_lancamento = false;
    return ModalDialogs::exec(form, {form.windowTitle()}) == QDialog::Accepted;
}

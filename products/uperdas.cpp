/*
 * Takes the items of the sale in progress out of stock without selling them, and records each
 * product taken out in `perdas`. btsalvarClick checks the form, logs the attempt and calls
 * LancarPerdas, which expands packages and kits through saidasDoItem. The resulting statements are
 * first collected in a journal file under temp and then run together in one transaction, so the
 * shared database is only read until the journal is complete. The sale is restarted only after
 * that run succeeds.
 */
#include "products/uperdas.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DateRoutines.h"
#include "core/JournalNames.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ReinicioVenda.h"
#include "pos/TerminalState.h"
#include "products/CodigosInternos.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/ugruposdesp.h"
#include "core/ui/kit/Fields.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace {

// One product taken out: its code and quantity.
struct Saida {
    // The product whose stock drops, which for a package or a kit is not the code that was rung
    // up.
    qint64 codigo;
    double qtde;
};

// The products an item takes out of the stock: a package its units of the
// product it packs, a kit (the item's own or the packed one) its components.
QList<Saida> saidasDoItem(qint64 c, double q)
{
    // The package is resolved before the kit, so a package that holds a kit ends up as components.
    // Two packages of 12 of a kit made of 2 of A and 1 of B become 24 kits, and so 48 of A and 24
    // of B. Components are not looked up again, so a component that is itself a package or a kit
    // is taken out under its own code.
    Database& banco = dm().dbdados;
    const RowSet emb = banco.Select(QStringLiteral("select qtde,codigo_da_composicao from prod1 where codigo=?"), {c});
    if (!emb.rows.empty()) {
        const Row& r = emb.rows.front();
        // A null content or code leaves the item's own value in place, as if the package held one
        // unit or packed itself; the kit rows below are read the same way.
        if (!r.value(0).isNull())
            q = r.value(0).toDouble() * q;
        if (!r.value(1).isNull())
            c = r.value(1).toLongLong();
    }
    const RowSet kit = banco.Select(QStringLiteral("select qtde,codigo_da_composicao from prod2 where codigo=?"), {c});
    if (kit.rows.empty())
        return {{c, q}};
    QList<Saida> saidas;
    for (const Row& r : kit.rows)
        saidas.append(
            {r.value(1).isNull() ? c : r.value(1).toLongLong(), r.value(0).isNull() ? q : r.value(0).toDouble() * q});
    return saidas;
}

} // namespace

void LancarPerdas(const LancamentoPerda& l)
{
    // One reading of the clock serves the journal name, the id and the entry date and time, so the
    // rows of one posting agree with each other.
    const QDateTime agora = Clock::now();
    const QString jornal = JournalNames::perda(agora);
    // Computed once outside the loop, so the rows of one posting share the id. Its second part is
    // 17 digits, down to the millisecond.
    const QString id = CarimboYYDDZ(agora) + agora.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    const TerminalState& t = terminal();
    // A seller code of 0 is stored as null in funcion.
    const QString vendedor =
        t.Terminal_Codigo_vendedor == 0 ? QStringLiteral("null") : SqlLiteral::integer(t.Terminal_Codigo_vendedor);
    const RowSet itens =
        dm().dblocal.Select(QStringLiteral("select codigo,qtde from vendanfce order by item_na_venda"));
    for (const Row& item : itens.rows) {
        for (const Saida& s : saidasDoItem(item.value(0).toLongLong(), item.value(1).toDouble())) {
            const QString c = SqlLiteral::integer(s.codigo);
            const QString q = ValorParaSQL(s.qtde);
            // Null minus a number is null in SQL, so a missing stock value becomes 0 before the
            // subtraction. Here the stock can go below zero: 3 taken from 0 leaves -3.
            GravaLinhaTemp(QStringLiteral("update produtos set qtde=0 where qtde is null and codigo=%1;"
                                          "update produtos set qtde=qtde-%2 where codigo=%1;")
                               .arg(c, q),
                           jornal);
            // data and hora are what the operator entered, while dt_lcto and hr_lcto are the
            // moment of posting, cut to whole seconds. Code and quantity are those after
            // expansion, so one kit item gives one row per component.
            GravaLinhaTemp(
                QStringLiteral("insert into perdas(data,hora,codigo,qtde,descricao,grupo,funcion,dt_lcto,hr_lcto,"
                               "turno,id) values(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11);")
                    .arg(SqlLiteral::date(l.data), SqlLiteral::time(l.hora), c, q, SqlLiteral::text(l.descricao),
                         SqlLiteral::text(l.grupo), vendedor, SqlLiteral::date(agora.date()),
                         SqlLiteral::time(QTime(agora.time().hour(), agora.time().minute(), agora.time().second())))
                    .arg(SqlLiteral::integer(t.Terminal_numero_do_turno), SqlLiteral::text(id)),
                jornal);
        }
    }
    // With nothing rung up the loop writes no line, so there may be no journal to run.
    if (QFile::exists(ProgramFolder::file(QStringLiteral("temp/") + jornal))) {
        ExecutaScriptTransacao(jornal);
        LiberaMemoria();
    }
}

Tfrmperdas::Tfrmperdas(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmperdas", QStringLiteral("Lançamento de saida avulsa de estoque"),
                QStringLiteral("Saída avulsa de estoque"), QSize(620, 300));
    edtdesclcto =
        ui::captionedField(this, "edtdesclcto", QStringLiteral("Descrição"), {16, 48, 588, 46}, {.maxLength = 30}, 8);
    edtgrupo =
        ui::captionedField(this, "edtgrupo", QStringLiteral("Tipo de saída"), {16, 102, 540, 46}, {.maxLength = 30}, 8);
    btgrupo = CriaBotao(this, "btgrupo", QStringLiteral(". . ."), {562, 120, 42, 28});
    edtdata = ui::captionedField(this, "edtdata", QStringLiteral("Data"), {16, 156, 130, 46}, {}, 8);
    // The mask keeps the separators in place but accepts blanks, so an unfinished date or time is
    // still possible and is left to corrigeDataHora.
    edtdata->setInputMask(QStringLiteral("99/99/9999"));
    edthora = ui::captionedField(this, "edthora", QStringLiteral("Hora"), {160, 156, 110, 46}, {}, 8);
    edthora->setInputMask(QStringLiteral("99:99:99"));
    btsalvar = CriaBotao(this, "btsalvar", QStringLiteral("Salvar"), {16, 240, 180, 42});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {424, 240, 180, 42});

    EditKeys::Options teclas;
    teclas.arrows = true;
    // Quotes never reach the typed texts (Enter and Esc are keys here).
    teclas.dropped = QStringLiteral("\"'");
    for (QLineEdit* e : {edtdesclcto, edtgrupo, edtdata, edthora})
        EditKeys::install(e, btcancelar, teclas);
    FiltroTeclas::maiusculas(edtdesclcto);
    FiltroTeclas::maiusculas(edtgrupo);
    for (QLineEdit* e : {edtdesclcto, edtgrupo, edtdata, edthora})
        e->installEventFilter(this); // after EditKeys: Enter in "Hora" is seen here first
    setTabOrder(edtdesclcto, edtgrupo);
    setTabOrder(edtgrupo, edtdata);
    setTabOrder(edtdata, edthora);

    connect(btgrupo, &QPushButton::clicked, this, [this] { btgrupoClick(); });
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Fills date and time while the form is being built; the values then stand still and do not
    // follow the clock.
    FormActivate();
}

void Tfrmperdas::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    edtdesclcto->setFocus();
}

void Tfrmperdas::FormActivate()
{
    const QDateTime agora = Clock::now();
    edtdata->setText(FormataDataCurta(agora.date()));
    edthora->setText(agora.toString(QStringLiteral("hh:mm:ss")));
}

// Date and time are judged separately: a bad time is replaced by the current one while a valid
// date beside it is kept. The replacement is silent, with no message to the operator.
void Tfrmperdas::corrigeDataHora()
{
    const QDateTime agora = Clock::now();
    if (!DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(agora.date()));
    if (!HoraValida(edthora->text()))
        edthora->setText(agora.toString(QStringLiteral("hh:mm:ss")));
}

void Tfrmperdas::btgrupoClick()
{
    const QString grupo = EscolherGrupoDespesa(1);
    // An empty answer keeps whatever was typed; a chosen name is cut to the 30 characters the
    // field accepts.
    if (!grupo.isEmpty())
        edtgrupo->setText(grupo.left(30));
}

bool Tfrmperdas::btsalvarClick()
{
    // Must come before the conversions below, since Enter in the time box saves before that box
    // has lost the focus and been corrected.
    corrigeDataHora();
    LancamentoPerda l;
    l.descricao = edtdesclcto->text().trimmed().toUpper();
    l.grupo = edtgrupo->text().trimmed().toUpper();
    if (l.descricao.isEmpty() || l.grupo.isEmpty()) {
        Aviso(QStringLiteral("Falta informação para realizar o lançamento !"));
        return false;
    }
    l.data = TextoParaData(edtdata->text());
    l.hora = TextoParaHora(edthora->text());
    // Counts the rows of the sale, not their units: one item with a quantity of 5 logs as 1. The
    // log line is written before the attempt, so a failed posting leaves one too.
    const int itens = dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt();
    GravaLogDiario(QStringLiteral("LANÇAMENTO DE PERDAS - %1 itens").arg(itens));
    try {
        LancarPerdas(l);
    } catch (const std::exception& e) {
        // Rolled back; the journal stays in temp and the sale on the screen.
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only when LancarPerdas did not throw; done earlier, a failed posting would lose the
    // items it still needs for another try.
    ReiniciarVenda();
    terminal().Numero_de_Romaneio.clear();
    accept();
    return true;
}

bool Tfrmperdas::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving either box checks both, so a wrong value is already replaced when the operator
    // reaches the next field.
    if (event->type() == QEvent::FocusOut && (watched == edtdata || watched == edthora))
        corrigeDataHora();
    if (event->type() == QEvent::KeyPress && watched == edthora) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The time box is the last field, so Enter saves there; in the other boxes this filter
            // lets the key pass on to EditKeys.
            btsalvarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LancarSaidaAvulsa()
{
    Tfrmperdas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}

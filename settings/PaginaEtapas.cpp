/*
 * Maintains the stages of an order in `statuspd`, with a list on the first inner tab and an editor
 * on the second. `Novo` and `Alterar` both go through `editar`, which fills the editor and shows
 * it; `SalvarEtapa` writes it by SQL and returns to the list. Two things carry the state between
 * them: `form().novo_status` and the hidden `edtcodigostatus`, which holds the key of the stage
 * being edited. The grid's selection moves the current row of `tabela()`, and that row is what
 * gets altered or deleted. Since writes bypass the data set, it is closed and reopened after them.
 */
#include "settings/PaginaEtapas.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "payments/ColunasGrade.h"
#include "settings/SeletorCor.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The defaults of a stage's colours: text, background, late text, late
// background.
const char* const kCoresPadrao[] = {"clBlack", "clWindow", "clYellow", "clRed"};
// Matched by index with `kCoresPadrao` and with the selector arrays in the constructor and in
// `editar`: position 2, for example, is the late text everywhere. Reordering one list alone would
// load colours into the wrong selector.
const char* const kColunasCor[] = {"cor_etapa_letra", "cor_etapa_fundo", "cor_atraso_letra", "cor_atraso_fundo"};

// "0" followed by the text, as a whole number.
int minutos(const QLineEdit* e) { return (QStringLiteral("0") + e->text().trimmed()).toInt(); }
} // namespace

// Sets the index on each call, so every user of the table sees the stages by `ordem`. The order is
// that of text: "09" comes before "10", but "9" would come after it.
DataSet& PaginaEtapas::tabela()
{
    DataSet& t = dm().Tabela(S("tblstatus"), dm().dbdados, S("statuspd"));
    t.SetIndexFieldNames(S("ordem"));
    return t;
}

// Builds the list tab, then the editor tab, then the connections, and attaches the model last,
// once the grid exists.
PaginaEtapas::PaginaEtapas(Tfrmconfigdados& form) : SettingsPage(form, S("tsetapas"))
{
    auto* v = new QVBoxLayout(this);
    pgcstatus = new QTabWidget(this);
    pgcstatus->setObjectName(S("pgcstatus"));
    v->addWidget(pgcstatus);

    auto* listaPag = new QWidget;
    listaPag->setObjectName(S("tsstatuslista"));
    auto* lv = new QVBoxLayout(listaPag);
    btvolta_status = botao(listaPag, "btvolta_status", S("ESC - Voltar"));
    // Written `this->form()` in the last callback because the constructor's parameter, also called
    // `form`, hides the method of that name.
    dbgridstatus = lista(listaPag, "dbgridstatus",
                         {[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); },
                          [this] { btvolta_status->click(); }, [this] { this->form().novo_status = false; }});
    lv->addWidget(dbgridstatus, 1);
    auto* lb = new QHBoxLayout;
    btnovo_status = botao(listaPag, "btnovo_status", S("INS - Novo"));
    btaltera_status = botao(listaPag, "btaltera_status", S("ENTER - Alterar"));
    btapaga_status = botao(listaPag, "btapaga_status", S("DEL - Apagar"));
    for (QPushButton* b : {btnovo_status, btaltera_status, btapaga_status, btvolta_status})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgcstatus->addTab(listaPag, S("Etapas"));

    auto* editor = new QWidget;
    editor->setObjectName(S("tsedicaostatus"));
    auto* ev = new QVBoxLayout(editor);
    // The two buttons are made ahead of the fields because the key handling below refers to them;
    // they join the layout only at the end.
    btsalva_status = botao(editor, "btsalva_status", S("&Salvar"));
    btcancela_status = botao(editor, "btcancela_status", S("ESC - Cancelar"));
    btvolta = btcancela_status; // ESC in the editor's fields goes back to the list
    auto* g = new QGridLayout;
    ev->addLayout(g);
    // Never shown nor placed in a layout: it only carries the `codigo` of the stage from `editar`
    // to `SalvarEtapa`. Empty means the stage has no row yet.
    edtcodigostatus = new QLineEdit(editor);
    edtcodigostatus->setObjectName(S("edtcodigostatus"));
    edtcodigostatus->hide();
    edtordem = campo(g, "edtordem", S("Ordem"), 0, 0, 1, 2);
    soDigitos(edtordem);
    edtdescricaostatus = campo(g, "edtdescricaostatus", S("Descrição"), 0, 1, 3, 30, S("'"));
    maiusculas(edtdescricaostatus);
    edttempo_fixo_status = campo(g, "edttempo_fixo_status", S("Tempo fixo (Min)"), 2, 0, 1, 3);
    soDigitos(edttempo_fixo_status);
    edttempo_proporcional_status = campo(g, "edttempo_proporcional_status", S("Tempo proporcional %"), 2, 1, 1, 3);
    soDigitos(edttempo_proporcional_status);
    cbpainel = caixa(editor, "cbpainel", S("Usável no painel de controle de entregas"));
    // ESC in these two saves the stage.
    cbcomunicado = new QCheckBox(S("Enviar comunicado ao cliente"), editor);
    cbcomunicado->setObjectName(S("cbcomunicado"));
    cbresponsavel = new QCheckBox(S("Informar responsável (Entregador)"), editor);
    cbresponsavel->setObjectName(S("cbresponsavel"));
    // These two boxes are created directly and not by `caixa`, so their keys are installed here,
    // with `btsalva_status` as the button ESC triggers.
    EditKeys::Options setas;
    setas.arrows = true;
    setas.fieldsOnly = true;
    for (QCheckBox* c : {cbcomunicado, cbresponsavel})
        EditKeys::install(c, btsalva_status, setas);
    g->addWidget(cbpainel, 4, 0, 1, 4);
    g->addWidget(cbcomunicado, 5, 0, 1, 4);
    g->addWidget(cbresponsavel, 6, 0, 1, 4);

    auto* cores = new QGridLayout;
    // Holds the addresses of the members, not their values, because the selectors do not exist
    // yet; the loop creates each one and stores it through its address.
    SeletorCor** seletores[] = {&cor_etapa_letra, &cor_etapa_fundo, &cor_atraso_letra, &cor_atraso_fundo};
    const char* const placas[] = {"placa_etapa_letra", "placa_etapa_fundo", "placa_atraso_letra", "placa_atraso_fundo"};
    const QString rotulos[] = {S("Cor etapa (Letra)"), S("Cor etapa (Fundo)"), S("Cor atraso (Letra)"),
                               S("Cor atraso (Fundo)")};
    for (int i = 0; i < 4; ++i) {
        *seletores[i] = new SeletorCor(kColunasCor[i], placas[i], editor);
        auto* caixaCor = new QGroupBox(rotulos[i], editor);
        auto* l = new QVBoxLayout(caixaCor);
        l->addWidget(*seletores[i]);
        // Gives a two by two grid: `i / 2` puts the stage colours in row 0 and the late ones in
        // row 1, `i % 2` puts text on the left and background on the right. The late background, i
        // = 3, lands in row 1, column 1.
        cores->addWidget(caixaCor, i / 2, i % 2);
    }
    ev->addLayout(cores);
    ev->addStretch(1);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_status);
    eb->addWidget(btcancela_status);
    ev->addLayout(eb);
    pgcstatus->addTab(editor, S("Edição de etapa"));

    connect(btnovo_status, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_status, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_status, &QPushButton::clicked, this, [this] { Apagar(); });
    // ESC on the list closes the whole settings window, while the editor's cancel only goes back
    // to the list.
    connect(btvolta_status, &QPushButton::clicked, &form, &QDialog::reject);
    connect(btsalva_status, &QPushButton::clicked, this, [this] { SalvarEtapa(); });
    connect(btcancela_status, &QPushButton::clicked, this, [this] { CancelarEdicao(); });

    auto* m = new DataSetModel(&tabela(), this);
    dbgridstatus->setModel(m);
    // Has to come after `setModel`, which gives the view a new selection model; one taken earlier
    // would not be the one the grid uses.
    m->followSelection(dbgridstatus->selectionModel());
    MostrarColunas(*dbgridstatus, *m,
                   {S("ordem=Ordem"), S("descricao=Descrição"), S("tempo_fixo=Tempo Fixo (Min)"),
                    S("tempo_proporcional=Tempo proporcional %")});
}

// Clears any filter left on the table, so the list shows all stages, and returns to the list even
// if the editor was the last tab open.
void PaginaEtapas::Carregar()
{
    DataSet& t = tabela();
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    pgcstatus->setCurrentIndex(0);
    dbgridstatus->setFocus();
}

void PaginaEtapas::Novo() { editar(true); }

void PaginaEtapas::Alterar() { editar(false); }

// Opens the editor for a new stage or for the current row. The default colours are set first in
// both cases; a stored stage then replaces them with its own.
void PaginaEtapas::editar(bool novo)
{
    form().novo_status = novo;
    SeletorCor* seletores[] = {cor_etapa_letra, cor_etapa_fundo, cor_atraso_letra, cor_atraso_fundo};
    for (int i = 0; i < 4; ++i)
        seletores[i]->setTexto(QLatin1String(kCoresPadrao[i]));
    DataSet& t = tabela();
    // Asking to alter with nothing in the list becomes a new stage, and the flag is corrected to
    // true so that `SalvarEtapa` inserts.
    if (novo || !t.Active() || t.IsEmpty()) {
        form().novo_status = true;
        edtcodigostatus->clear();
        edtordem->setText(S("00"));
        edtdescricaostatus->clear();
        edttempo_fixo_status->setText(S("0"));
        edttempo_proporcional_status->setText(S("0"));
        for (QCheckBox* c : {cbpainel, cbcomunicado, cbresponsavel})
            c->setChecked(false);
    } else {
        auto texto = [&t](const char* c) { return t.FieldByName(QLatin1String(c)).AsString(); };
        edtcodigostatus->setText(texto("codigo"));
        edtordem->setText(texto("ordem"));
        edtdescricaostatus->setText(texto("descricao"));
        edttempo_fixo_status->setText(texto("tempo_fixo"));
        edttempo_proporcional_status->setText(texto("tempo_proporcional"));
        cbpainel->setChecked(TextoParaBooleano(texto("usar_no_painel")));
        cbcomunicado->setChecked(TextoParaBooleano(texto("comunicar_cliente")));
        cbresponsavel->setChecked(TextoParaBooleano(texto("informar_responsavel")));
        for (int i = 0; i < 4; ++i)
            seletores[i]->setTexto(texto(kColunasCor[i]));
    }
    pgcstatus->setCurrentIndex(1);
    // The name is selected whole, so typing replaces it at once.
    edtdescricaostatus->selectAll();
    edtdescricaostatus->setFocus();
}

// Inserts or updates the stage in one transaction. Only the name is required; on a refusal or a
// failed write the editor stays open with what was typed.
bool PaginaEtapas::SalvarEtapa()
{
    if (edtdescricaostatus->text().trimmed().isEmpty())
        return recusar(S("Falta dados para salvar a etapa !"), edtdescricaostatus);
    // A missing code also counts as new, since the update would have no key to find its row by.
    const bool novo = form().novo_status || edtcodigostatus->text().isEmpty();
    // Eleven values in the order of the columns in both statements below; each adds a twelfth, the
    // `id` on insert or the `codigo` on update. A new column must be placed at the same position
    // in all three. `minutos` makes an empty field 0 and "15", read as "015", 15.
    const SqlParams valores{edtordem->text(),
                            edtdescricaostatus->text(),
                            cbpainel->isChecked(),
                            cbcomunicado->isChecked(),
                            cbresponsavel->isChecked(),
                            minutos(edttempo_fixo_status),
                            minutos(edttempo_proporcional_status),
                            cor_etapa_letra->texto(),
                            cor_etapa_fundo->texto(),
                            cor_atraso_letra->texto(),
                            cor_atraso_fundo->texto()};
    Database& banco = dm().dbdados;
    // An empty code converts to 0, a value the insert branch replaces with the key of the new row.
    QVariant chave = edtcodigostatus->text().toLongLong();
    const bool ok = gravar([&] {
        Transaction tx(banco);
        if (novo) {
            // The company's CNPJ plus the time down to the millisecond, 17 digits, gives the row a
            // text `id` known before the insert. The query after it uses that `id` to learn the
            // `codigo` the new row received.
            const QString id =
                SistemaSettings(banco).get(SistemaField::cnpj) + Clock::now().toString(S("yyyyMMddhhmmsszzz"));
            banco.Exec(S("insert into statuspd (ordem,descricao,usar_no_painel,comunicar_cliente,"
                         "informar_responsavel,tempo_fixo,tempo_proporcional,cor_etapa_letra,cor_etapa_fundo,"
                         "cor_atraso_letra,cor_atraso_fundo,id) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       SqlParams(valores).add(id));
            chave = banco.SelectValue(S("select max(codigo) from statuspd where id=?"), {id});
        } else {
            banco.Exec(S("update statuspd set ordem=?,descricao=?,usar_no_painel=?,comunicar_cliente=?,"
                         "informar_responsavel=?,tempo_fixo=?,tempo_proporcional=?,cor_etapa_letra=?,"
                         "cor_etapa_fundo=?,cor_atraso_letra=?,cor_atraso_fundo=? where codigo=?"),
                       SqlParams(valores).add(chave));
        }
        // Reached only when the statements above ran without an exception.
        tx.commit();
    });
    if (!ok)
        return false;
    DataSet& t = tabela();
    t.Close();
    t.Open();
    // Reopening loses the position, so the saved stage is looked up by key and becomes the current
    // row again, wherever its `ordem` now places it.
    t.Locate(S("codigo"), chave);
    form().novo_status = false;
    pgcstatus->setCurrentIndex(0);
    dbgridstatus->setFocus();
    return true;
}

// Writes nothing and leaves `novo_status` and the edits as they are; `editar` sets them again on
// the next opening.
void PaginaEtapas::CancelarEdicao()
{
    pgcstatus->setCurrentIndex(0);
    dbgridstatus->setFocus();
}

// Deletes the current row after a confirmation. The first test covers a closed table, an empty one
// and a row without a key, none of which gives the delete a target.
void PaginaEtapas::Apagar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty() || t.FieldByName(S("codigo")).AsString().isEmpty()) {
        recusar(S("Não existe nenhuma estapa para excluir !"));
        return;
    }
    if (!confirmar(S("A etapa selecionada será excluída ?!")))
        return;
    // The key is copied before the delete, which runs as SQL and does not go through the data set.
    const QVariant codigo = t.FieldByName(S("codigo")).Value();
    gravar([&] {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(S("delete from statuspd where codigo=?"), {codigo});
        tx.commit();
    });
    // Done whether or not the delete succeeded, so the list shows what the table really holds.
    t.Close();
    t.Open();
}

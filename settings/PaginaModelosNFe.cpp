/*
 * Maintains the programmed NFe operations, the models that give a note its nature, finality,
 * freight, tax codes and extra text. A tab widget holds the list at index 0 and the editor at
 * index 1, and the methods switch between them by those numbers. Both work on the current row of
 * one dataset: its scrolled signal refreshes the labels under the list, and linha_ carries the row
 * into the editor's controls and back. Novo only prepares the controls, and a row is first written
 * in SalvarModelo, which tells a new model from an existing one by the empty number field. The
 * construction order matters, because btvolta changes meaning while the editor is being built.
 */
#include "settings/PaginaModelosNFe.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/LookupScreens.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "platform/sound/Sound.h"
#include "core/ui/RadioGroup.h"
#include "nfe55/TabelasNFe.h"
#include "payments/ColunasGrade.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives back the text reading unchanged; the stored variant plays no part in the result. The three
// radio group loaders below compare this text with "-1".
QString texto(const QVariant& stored, const QString& t)
{
    (void)stored;
    return t;
}

} // namespace

// The table is reached by reference through this accessor, so the list, the labels and the editor
// share one cursor: moving the row in one moves it for the others.
DataSet& PaginaModelosNFe::tbloperacoes() { return TabelaOperacoesNFe(); }

// Builds the list, then the editor, then the connections and bindings, and attaches the model
// last. The connections need the buttons to exist and the bindings need the fields, so neither can
// move ahead of the monta methods.
PaginaModelosNFe::PaginaModelosNFe(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsmodelosnfe"))
{
    auto* v = new QVBoxLayout(this);
    pgcoperacao = new QTabWidget(this);
    pgcoperacao->setObjectName(QStringLiteral("pgcoperacao"));
    v->addWidget(pgcoperacao);

    // Comes first for two reasons: its tab must get index 0, and it sets btvolta, which is saved
    // below before being swapped.
    montaLista();

    // The editor; ESC in its fields goes back to the list.
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("tsedicaooperacao"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_modelo = botao(editor, "btsalva_modelo", QStringLiteral("&Salvar"));
    btcancela_modelo = botao(editor, "btcancela_modelo", QStringLiteral("ESC - Cancelar"));
    // Keeps the list's own ESC button while btvolta points at the editor's cancel button.
    QPushButton* fechar = btvolta;
    btvolta = btcancela_modelo; // the editor's fields' ESC
    montaCampos(editor, ev);
    montaCodigos(editor, ev);
    montaCaixas(editor, ev);
    ev->addStretch(1);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_modelo);
    eb->addWidget(btcancela_modelo);
    ev->addLayout(eb);
    pgcoperacao->addTab(editor, QString::fromUtf8("Edição das operações"));
    // Must be restored before ligaBotoes, which connects btvolta to the dialog's reject. Otherwise
    // the editor's cancel button would close the whole dialog, and ESC in the grid would click
    // that button too.
    btvolta = fechar;

    ligaBotoes();
    ligaCampos();

    DataSet& t = tbloperacoes();
    modelo_ = new DataSetModel(&t, this);
    dbgridoperacao->setModel(modelo_);
    // Has to follow setModel, because a Qt view gets a new selection model with each model it is
    // given.
    modelo_->followSelection(dbgridoperacao->selectionModel());
    // Only number, description, nature, effect and finality in the list.
    MostrarColunas(*dbgridoperacao, *modelo_,
                   {QStringLiteral("codigo=Código"), QStringLiteral("descricao=Descrição"),
                    QStringLiteral("natureza_da_operacao=Natureza da Operação"),
                    QStringLiteral("desc_efeito=Efeito da NFe"), QStringLiteral("desc_finalidade=Finalidade")});
    // Keeps the labels under the grid in step with the row, whichever code moves the cursor.
    connect(&t, &DataSet::scrolled, this, [this] { mostrarLinha(); });
}

// Makes the first tab: the grid, a box of bold labels with the current row's details, and the
// buttons. The grid is read only, since changes go through the editor, and its keys are handled in
// eventFilter.
void PaginaModelosNFe::montaLista()
{
    // The list.
    auto* lista = new QWidget;
    lista->setObjectName(QStringLiteral("tsoperacoes"));
    auto* lv = new QVBoxLayout(lista);
    dbgridoperacao = new QTableView(lista);
    dbgridoperacao->setObjectName(QStringLiteral("dbgridoperacao"));
    dbgridoperacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridoperacao->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgridoperacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridoperacao->verticalHeader()->hide();
    // Lets INS, ENTER, DEL and ESC in the grid do what the button captions promise.
    dbgridoperacao->installEventFilter(this);
    lv->addWidget(dbgridoperacao, 1);
    auto* info = new QGroupBox(lista);
    auto* ig = new QGridLayout(info);
    // Makes one bold label of the details box; mostrarLinha fills the text in later.
    auto rotulo = [info](const char* nome) {
        auto* l = new QLabel(info);
        l->setObjectName(QString::fromLatin1(nome));
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        return l;
    };
    lbdescricao = rotulo("lbdescricao");
    lbnatureza = rotulo("lbnatureza");
    lbefeito = rotulo("lbefeito");
    lbfinalidade = rotulo("lbfinalidade");
    lbobs = rotulo("lbobs");
    lbobs->setWordWrap(true);
    ig->addWidget(lbdescricao, 0, 0);
    ig->addWidget(lbnatureza, 0, 1);
    ig->addWidget(lbefeito, 0, 2);
    ig->addWidget(lbfinalidade, 0, 3);
    ig->addWidget(lbobs, 1, 0, 1, 4);
    lv->addWidget(info);
    auto* lb = new QHBoxLayout;
    btnovo_modelo = botao(lista, "btnovo_modelo", QStringLiteral("INS - Novo"));
    btaltera_modelo = botao(lista, "btaltera_modelo", QStringLiteral("ENTER - Alterar"));
    btapaga_modelo = botao(lista, "btapaga_modelo", QStringLiteral("DEL - Apagar"));
    btvolta = botao(lista, "btvolta_modelo", QStringLiteral("ESC - Cancelar"));
    for (QPushButton* b : {btnovo_modelo, btaltera_modelo, btapaga_modelo, btvolta})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgcoperacao->addTab(lista, QString::fromUtf8("Operações programadas"));
}

// Lays out the general part of the editor on one grid. The row numbers depend on each other: campo
// takes the row it is given and the one under it, so companions of a field at row 9 are placed at
// row 10.
void PaginaModelosNFe::montaCampos(QWidget* editor, QVBoxLayout* ev)
{
    auto* g = new QGridLayout;
    ev->addLayout(g);
    edtnumero = campo(g, "edtnumero", QString::fromUtf8("Número"), 0, 0, 1);
    // The engine assigns the number, so it can be neither typed nor focused. SalvarModelo reads an
    // empty number as a model not yet posted.
    edtnumero->setReadOnly(true);
    edtnumero->setFocusPolicy(Qt::NoFocus);
    edtdescricao = campo(g, "edtdescricao", QString::fromUtf8("Descrição da operação"), 0, 1, 4, 60);
    edtnatureza = campo(g, "edtnatureza", QString::fromUtf8("Natureza da operação"), 0, 5, 3, 30);
    // The order of the items is data: the index is what ligaCampos stores, so Normal is 0 and
    // Complementar is 3. Reordering them would change the meaning of saved rows. The same goes for
    // the two groups below.
    rgfinalidade = new RadioGroup(QString::fromUtf8("Finalidade da emissão da NFe"),
                                  {QStringLiteral("Normal"), QString::fromUtf8("Devolução"), QStringLiteral("Ajuste"),
                                   QStringLiteral("Complementar")},
                                  editor, 4);
    rgfinalidade->setObjectName(QStringLiteral("rgfinalidade"));
    g->addWidget(rgfinalidade, 2, 0, 1, 4);
    rgefeito = new RadioGroup(QStringLiteral("Efeito da NF"), {QString::fromUtf8("Saída"), QStringLiteral("Entrada")},
                              editor, 2);
    rgefeito->setObjectName(QStringLiteral("rgefeito"));
    g->addWidget(rgefeito, 2, 4, 1, 2);
    rgfrete = new RadioGroup(QStringLiteral("Frete por conta de"),
                             {QStringLiteral("Emitente"), QStringLiteral("Destinatario"), QStringLiteral("Terceiros"),
                              QStringLiteral("Sem frete")},
                             editor, 4);
    rgfrete->setObjectName(QStringLiteral("rgfrete"));
    g->addWidget(rgfrete, 2, 6, 1, 4);
    g->addWidget(new QLabel(QString::fromUtf8("Informações complementares"), editor), 3, 0, 1, 4);
    // Addresses of the member pointers, so that the loop can fill the five members. With i = 0 the
    // field is named edtobs1_nfe and sits in row 4; the last one is in row 8, just above the
    // carrier.
    QLineEdit** obs[] = {&edtobs1_nfe, &edtobs2_nfe, &edtobs3_nfe, &edtobs4_nfe, &edtobs5_nfe};
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(editor);
        e->setObjectName(QStringLiteral("edtobs%1_nfe").arg(i + 1));
        e->setMaxLength(100);
        teclas(e);
        g->addWidget(e, 4 + i, 0, 1, 11);
        *obs[i] = e;
    }
    edtcodigotransp = campo(g, "edtcodigotransp", QStringLiteral("Transportador"), 9, 0, 1);
    // The code is later converted to a number for the carrier query and is bound as an Integer.
    soDigitos(edtcodigotransp);
    bttransportador = reticencias(editor, "bttransportador");
    g->addWidget(bttransportador, 10, 1);
    edtnometransp = new QLineEdit(editor);
    edtnometransp->setObjectName(QStringLiteral("edtnometransp"));
    // The name is only looked up from the code; it is not bound to the row and so is not saved
    // with it.
    edtnometransp->setReadOnly(true);
    edtnometransp->setFocusPolicy(Qt::NoFocus);
    g->addWidget(edtnometransp, 10, 2, 1, 5);
    edtdiferimento = campo(g, "edtdiferimento", QString::fromUtf8("Diferimento de ICMS %"), 9, 7, 1);
    edtdiferimentointerest = campo(g, "edtdiferimentointerest", QString::fromUtf8("Diferimento de ICMS %"), 9, 8, 1);
    for (QLineEdit* e : {edtdiferimento, edtdiferimentointerest}) {
        decimal(e, true);
        e->setAlignment(Qt::AlignRight);
    }
    edtcstipi = campo(g, "edtcstipi", QStringLiteral("CST IPI"), 9, 9, 1, 3);
    edtcstpiscofins = campo(g, "edtcstpiscofins", QStringLiteral("CST PIS / COFINS"), 9, 10, 1, 3);
}

// Builds the two groups of item codes from a table, one for sales inside the state and one for
// outside. Each entry pairs the address of a member with its object name at the same position, and
// legendas follows that order too, so the three lists must be changed together.
void PaginaModelosNFe::montaCodigos(QWidget* editor, QVBoxLayout* ev)
{
    // The item codes, in the state and to another state.
    struct Grupo {
        const char* titulo;
        QLineEdit** campos[6];
        const char* nomes[6];
    };
    // The entries alternate CFOP and CST / CSOSN. The loop relies on this: even positions get a
    // picker button, odd ones do not.
    const Grupo grupos[] = {
        {"Produtos da NFe - Emissão para dentro do estado",
         {&edtcfop_modelo, &edtcsosn_modelo, &edtcfop_st_modelo, &edtcsosn_st_modelo, &edtcfop_anp_modelo,
          &edtcsosn_anp_modelo},
         {"edtcfop_modelo", "edtcsosn_modelo", "edtcfop_st_modelo", "edtcsosn_st_modelo", "edtcfop_anp_modelo",
          "edtcsosn_anp_modelo"}},
        {"Produtos da NFe - Emissão para fora do estado",
         {&edtcfop_modelo_i, &edtcsosn_modelo_i, &edtcfop_st_modelo_i, &edtcsosn_st_modelo_i, &edtcfop_anp_modelo_i,
          &edtcsosn_anp_modelo_i},
         {"edtcfop_modelo_i", "edtcsosn_modelo_i", "edtcfop_st_modelo_i", "edtcsosn_st_modelo_i",
          "edtcfop_anp_modelo_i", "edtcsosn_anp_modelo_i"}},
    };
    const QString legendas[] = {QStringLiteral("CFOP Normal"), QStringLiteral("CST / CSOSN Normal"),
                                QStringLiteral("CFOP ST"),     QStringLiteral("CST / CSOSN ST"),
                                QStringLiteral("CFOP ANP"),    QStringLiteral("CST / CSOSN ANP")};
    auto* codigos = new QHBoxLayout;
    for (const Grupo& gr : grupos) {
        auto* box = new QGroupBox(QString::fromUtf8(gr.titulo), editor);
        auto* bg = new QGridLayout(box);
        // Normal, ST and ANP side by side, the CFOP above its CST / CSOSN:
        // the two groups fit side by side on a 1366-pixel screen.
        for (int i = 0; i < 6; ++i) {
            // Integer division pairs the entries: 0 and 1 go to column 0, 2 and 3 to column 2, 4
            // and 5 to column 4. The odd columns between are left for the picker buttons. Position
            // 3, for example, lands in column 2, row 2.
            const int col = (i / 2) * 2;
            const int row = i % 2 ? 2 : 0;
            QLineEdit* e = campo(bg, gr.nomes[i], legendas[i], row, col, 1, 3);
            *gr.campos[i] = e;
            if (i % 2 == 0) {
                // The button's name comes from the field's: "edtcfop_modelo" loses its first three
                // letters and becomes "btcfop_modelo". The temporary byte array lives until the
                // call ends, so the name must not be kept as a pointer.
                QPushButton* b = reticencias(
                    box, (QStringLiteral("bt") + QString::fromLatin1(gr.nomes[i]).mid(3)).toLatin1().constData());
                bg->addWidget(b, 1, col + 1);
                // The field pointer is captured by value, so each button keeps its own field after
                // the loop has moved on.
                connect(b, &QPushButton::clicked, this, [this, e] { EscolherCfop(e); });
            }
        }
        codigos->addWidget(box);
    }
    ev->addLayout(codigos);
}

// Adds the row of check boxes below the code groups. The local helper names each box, attaches its
// keys and puts it in the row, in the order of the calls.
void PaginaModelosNFe::montaCaixas(QWidget* editor, QVBoxLayout* ev)
{
    // The three boxes in one row: the editor fits a 768-pixel screen.
    auto* caixas = new QHBoxLayout;
    auto caixa = [this, editor, caixas](const char* nome, const char* t) {
        auto* cb = new QCheckBox(QString::fromUtf8(t), editor);
        cb->setObjectName(QString::fromLatin1(nome));
        teclas(cb);
        caixas->addWidget(cb);
        return cb;
    };
    cbcreditoicms = caixa("cbcreditoicms", "Permitir aproveitamento de crédito de ICMS");
    cbtributos = caixa("cbtributos", "Apresentar valor dos tributos");
    cbignorarprod6 = caixa("cbignorarprod6", "Usar dados do modelo independente dos dados tributários do produto");
    caixas->addStretch(1);
    ev->addLayout(caixas);
}

// Connects the buttons of both tabs. By now btvolta is the list's button again, so it closes the
// dialog, while btcancela_modelo only returns to the list.
void PaginaModelosNFe::ligaBotoes()
{
    connect(btnovo_modelo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_modelo, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_modelo, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(btvolta, &QPushButton::clicked, &form(), &QDialog::reject);
    connect(btsalva_modelo, &QPushButton::clicked, this, [this] { SalvarModelo(); });
    connect(btcancela_modelo, &QPushButton::clicked, this, [this] { CancelarEdicao(); });
    connect(bttransportador, &QPushButton::clicked, this, [this] { EscolherTransportador(); });
    connect(dbgridoperacao, &QTableView::doubleClicked, this, [this] { Alterar(); });
    // Enter in the carrier code first fetches the name and then moves the focus on, so the
    // operator sees who was chosen.
    aoEnter(edtcodigotransp, [this] {
        nomeDoTransportador();
        EditKeys::moveFocus(edtcodigotransp, true, true);
    });
}

// Ties the editor's controls to the columns of the operation row. Alterar loads through linha_,
// SalvarModelo checks and saves through it, and Novo walks it to find the fields to empty. The
// number and the carrier's name are left out and handled by hand in those methods.
void PaginaModelosNFe::ligaCampos()
{
    // The row binding; the three radio groups read the old -1 as the Part's
    // reading says, and store their item index.
    using K = BindKind;
    auto indice = [](QWidget* w) -> QVariant { return BindingValues::index(w); };
    linha_.bind(edtdescricao, QStringLiteral("descricao"), K::Text);
    linha_.bind(edtnatureza, QStringLiteral("natureza_da_operacao"), K::Text);
    // Finality: "-1" shows as item 0, Normal. The leading zero makes an empty text read as 0,
    // while "2" becomes "02" and still gives 2. On saving, a group with nothing chosen is stored
    // as 0 rather than -1.
    linha_.bindCustom(
        rgfinalidade, QStringLiteral("finalidade_da_emissao"),
        [](QWidget* w, const QVariant& v, const QString& t) {
            BindingValues::setIndex(
                w, texto(v, t).trimmed() == QStringLiteral("-1") ? 0 : (QStringLiteral("0") + t).toInt());
        },
        [](QWidget* w) -> QVariant { return std::max(0, BindingValues::index(w)); });
    // Effect: here "-1" is kept as -1, so no item is chosen, and the index is stored as it stands.
    // An empty text converts to 0, Saída.
    linha_.bindCustom(
        rgefeito, QStringLiteral("efeito_entrada_saida"),
        [](QWidget* w, const QVariant& v, const QString& t) {
            BindingValues::setIndex(w, texto(v, t).trimmed() == QStringLiteral("-1") ? -1 : t.trimmed().toInt());
        },
        indice);
    // Freight: "-1" is read as item 3, Sem frete, whereas an empty text becomes "0" and gives
    // Emitente. Saving then stores the item index, so an old -1 turns into 3.
    linha_.bindCustom(
        rgfrete, QStringLiteral("transporte_frete_por_conta_de"),
        [](QWidget* w, const QVariant& v, const QString& t) {
            BindingValues::setIndex(
                w, texto(v, t).trimmed() == QStringLiteral("-1") ? 3 : (QStringLiteral("0") + t).toInt());
        },
        indice);
    // The plain text columns, in one table so that the loop below can bind them alike. The "_i"
    // fields go to the "interestadual" columns.
    const std::pair<QLineEdit*, const char*> textos[] = {
        {edtobs1_nfe, "obs_linha1"},
        {edtobs2_nfe, "obs_linha2"},
        {edtobs3_nfe, "obs_linha3"},
        {edtobs4_nfe, "obs_linha4"},
        {edtobs5_nfe, "obs_linha5"},
        {edtcfop_modelo, "produtos_cfop"},
        {edtcsosn_modelo, "produtos_csosn"},
        {edtcstipi, "produtos_cst_ipi"},
        {edtcstpiscofins, "produtos_cst_pis_cofins"},
        {edtcfop_st_modelo, "produtos_cfop_st"},
        {edtcsosn_st_modelo, "produtos_csosn_st"},
        {edtcfop_anp_modelo, "produtos_cfop_ANP"},
        {edtcsosn_anp_modelo, "produtos_csosn_ANP"},
        {edtcfop_modelo_i, "produtos_cfop_interestadual"},
        {edtcsosn_modelo_i, "produtos_csosn_interestadual"},
        {edtcfop_st_modelo_i, "produtos_cfop_st_interestadual"},
        {edtcsosn_st_modelo_i, "produtos_csosn_st_interestadual"},
        {edtcfop_anp_modelo_i, "produtos_cfop_ANP_interestadual"},
        {edtcsosn_anp_modelo_i, "produtos_csosn_ANP_interestadual"},
    };
    for (const auto& [e, col] : textos)
        linha_.bind(e, QString::fromLatin1(col), K::Text);
    linha_.bind(edtcodigotransp, QStringLiteral("transporte_codigo_transortador"), K::Integer,
                QStringLiteral("Transportador"));
    linha_.bind(cbcreditoicms, QStringLiteral("aproveitamento_de_credito_ICMS"), K::Boolean);
    linha_.bind(cbtributos, QStringLiteral("tributos_transparencia_fiscal"), K::Boolean);
    linha_.bind(edtdiferimento, QStringLiteral("produtospdif"), K::Money);
    linha_.bind(edtdiferimentointerest, QStringLiteral("produtospdifinterest"), K::Money);
    linha_.bind(cbignorarprod6, QStringLiteral("produtosignorarprod6"), K::Boolean);
}

// Reopens the table when the tab is shown. Closing it first drops the old cursor, and clearing the
// filter keeps one set earlier from hiding operations in the list.
void PaginaModelosNFe::Carregar()
{
    DataSet& t = tbloperacoes();
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    // Called directly so that the labels are right even if the table opens empty, when there is no
    // row to move to.
    mostrarLinha();
    pgcoperacao->setCurrentIndex(0);
    dbgridoperacao->setFocus();
}

// Fills the labels under the grid from the current row. With the table closed or empty each label
// is blanked, so the details of a deleted row do not linger.
void PaginaModelosNFe::mostrarLinha()
{
    DataSet& t = tbloperacoes();
    const bool linha = t.Active() && !t.IsEmpty();
    // Inside this method the lambda hides the inherited campo that builds fields; this one reads a
    // column's text.
    auto campo = [&](const char* nome) {
        return linha ? t.FieldByName(QString::fromLatin1(nome)).AsString() : QString();
    };
    lbdescricao->setText(campo("descricao"));
    lbnatureza->setText(campo("natureza_da_operacao"));
    lbefeito->setText(campo("desc_efeito"));
    lbfinalidade->setText(campo("desc_finalidade"));
    // Trimming the joined text removes blank lines at the ends but not in the middle: "a", "",
    // "b", "" shows as a, an empty line and b.
    lbobs->setText(QStringList{campo("obs_linha1"), campo("obs_linha2"), campo("obs_linha3"), campo("obs_linha4")}
                       .join(u'\n')
                       .trimmed());
}

// Opens the editor for a new model without touching the table, so cancelling before a save leaves
// no row behind.
void PaginaModelosNFe::Novo()
{
    form().novo_modelo = true;
    rgefeito->setItemIndex(0);
    rgfrete->setItemIndex(0);
    // The cast is null for controls that are not line edits, so this loop empties just the bound
    // text fields.
    for (const Binding& b : linha_.bindings())
        if (auto* e = qobject_cast<QLineEdit*>(b.control.data()))
            e->clear();
    // Not part of linha_, so the loop above does not reach it. It must be empty here, or
    // SalvarModelo would write over the current row instead of appending.
    edtnumero->clear();
    edtnometransp->clear();
    // The loop has just emptied the two percentages as well, so their formatted zero has to be set
    // after it.
    edtdiferimento->setText(FormataValor(0).trimmed());
    edtdiferimentointerest->setText(FormataValor(0).trimmed());
    pgcoperacao->setCurrentIndex(1);
    edtdescricao->setFocus();
}

// Opens the editor on the current row; with no row it does nothing. The number and the carrier's
// name are filled separately because linha_ does not cover them.
void PaginaModelosNFe::Alterar()
{
    DataSet& t = tbloperacoes();
    if (!t.Active() || t.IsEmpty())
        return;
    form().novo_modelo = false;
    linha_.load(t);
    edtnumero->setText(t.FieldByName(QStringLiteral("codigo")).AsString());
    // Needs the carrier code that the load has just put in its field.
    nomeDoTransportador();
    pgcoperacao->setCurrentIndex(1);
    edtdescricao->setFocus();
}

// Saves the editor into the table and returns to the list. The result is false when the
// description is blank or gravar reports failure; the editor then stays open with what was typed.
bool PaginaModelosNFe::SalvarModelo()
{
    if (edtdescricao->text().trimmed().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("A operação não possui nome descritivo !!"), 0);
        edtdescricao->setFocus();
        return false;
    }
    DataSet& t = tbloperacoes();
    const bool ok = gravar([&] {
        // Every value is checked before anything is written.
        for (const Binding& b : linha_.bindings())
            (void)BindingValues::value(b, nullptr);
        if (edtnumero->text().trimmed().isEmpty()) {
            // A new model is posted with its description first, so the
            // engine gives it its number.
            t.Append();
            t.FieldByName(QStringLiteral("descricao")).SetValue(edtdescricao->text());
            t.Post();
            // The number now in the field marks the model as existing. If the save below fails,
            // the next attempt edits this row instead of appending a second one.
            edtnumero->setText(t.FieldByName(QStringLiteral("codigo")).AsString());
        }
        if (rgfinalidade->itemIndex() < 0)
            rgfinalidade->setItemIndex(0);
        // Opened before the edit and committed only after Post, so an exception in between leaves
        // the block without reaching the commit.
        Transaction tx(dm().dbdados);
        t.Edit();
        try {
            linha_.save(t);
            t.Post();
        } catch (...) {
            // A failure in save or Post can leave the row in edit; Cancel drops the half-written
            // values so the shared table is usable again. Rethrowing lets gravar learn of the
            // failure.
            if (t.State() == DataSetState::Edit)
                t.Cancel();
            throw;
        }
        tx.commit();
    });
    if (!ok)
        return false;
    form().novo_modelo = false;
    // The cursor may not have moved during the save, so the labels are refreshed here instead of
    // relying on scrolled.
    mostrarLinha();
    pgcoperacao->setCurrentIndex(0);
    dbgridoperacao->setFocus();
    return true;
}

// Goes back to the list and leaves the table as it is, since typed values reach it only through
// SalvarModelo.
void PaginaModelosNFe::CancelarEdicao()
{
    pgcoperacao->setCurrentIndex(0);
    dbgridoperacao->setFocus();
}

// Deletes the current operation after a confirmation. A closed or empty table, or a row without a
// number, is refused with an alert.
void PaginaModelosNFe::Apagar()
{
    DataSet& t = tbloperacoes();
    if (!t.Active() || t.IsEmpty() || t.FieldByName(QStringLiteral("codigo")).AsString().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não existe ítem para excluir !!"), 0);
        return;
    }
    currentSound().beep();
    // The alert called with 1 asks a question, and a false answer ends the method before anything
    // is deleted.
    if (!MostraAlerta(QString::fromUtf8("O ítem selecionado será excluído ?!"), 1))
        return;
    gravar([&] {
        Transaction tx(dm().dbdados);
        t.Delete();
        tx.commit();
    });
    // Runs whether or not the deletion went through, so the labels match the row that is current
    // now.
    mostrarLinha();
}

// Shows the name for the carrier code in the field, looked up in the cliente table. An empty code
// blanks the name without a query. It has to be called wherever the code changes: on Enter, after
// the picker and when a row is loaded.
void PaginaModelosNFe::nomeDoTransportador()
{
    const QString codigo = edtcodigotransp->text().trimmed();
    edtnometransp->setText(
        codigo.isEmpty()
            ? QString()
            : dm().dbdados.SelectValue(QStringLiteral("select nome from cliente where codigo=?"), {codigo.toLongLong()})
                  .toString());
}

void PaginaModelosNFe::EscolherTransportador()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    const ClienteEscolhido c = LookupScreens::searchClient(pedido);
    // Without a chosen client the previous code and name stay as they were.
    if (!c.codigo)
        return;
    edtcodigotransp->setText(QString::number(*c.codigo));
    // Setting the text from code does not trigger the Enter handler, so the name is fetched here.
    nomeDoTransportador();
}

// Handles the grid's keyboard. Keys used here return true, so the table view does not also act on
// them; everything else goes on to the base class.
bool PaginaModelosNFe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridoperacao) {
        // Focus back on the list means no new model is being typed, however the editor was left.
        // The event itself is passed on.
        if (event->type() == QEvent::FocusIn)
            form().novo_modelo = false;
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: Alterar(); return true;
            case Qt::Key_Insert: Novo(); return true;
            case Qt::Key_Delete: Apagar(); return true;
            // Goes through the button, so the key and the click share one path out of the dialog.
            case Qt::Key_Escape: btvolta->click(); return true;
            default: break;
            }
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

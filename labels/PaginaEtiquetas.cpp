/*
 * Keeps a list of label models and the editor of one model in two tabs, over two cursors held by
 * the data module. The constructor builds both tabs before it binds the columns and attaches the
 * grid models; `Carregar` then opens the model cursor. `Novo` and `Alterar` set `codigo_` and fill
 * the controls, `SalvarModelo` writes them back through `linha_`, and `abrirItens` filters the
 * elements by `codigo_`. A `codigo_` of 0 makes the save append a row, another value makes it edit
 * that row. Buttons, double clicks and the keys caught in `eventFilter` lead to the same methods.
 */
#include "labels/PaginaEtiquetas.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/DisplayDataSet.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "labels/uedtitemetq.h"
#include "platform/sound/Sound.h"
#include "core/ui/RadioGroup.h"
#include "settings/uconfigdados.h"
#include "core/ui/kit/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

// Indexed by the item's place in the "Modelo" group, so both must keep the same order: item 0 (EPL
// II) is stored as 4, while items 1 to 3 are stored as their own index.
constexpr int kLinguagens[] = {4, 1, 2, 3}; // EPL II, PPLA, PPLB, ZPL II

// Shows only `colunas` of the model, headed by their captions.
void colunasVisiveis(QTableView* g, DataSetModel* m, const std::vector<std::pair<QString, QString>>& colunas)
{
    // Matches field names without regard to case. The caption is written to the field's
    // `DisplayLabel`, so it belongs to the data set's field and not to this grid alone.
    for (int c = 0; c < m->columnCount(); ++c) {
        Field* f = m->fieldAt(c);
        bool visivel = false;
        for (const auto& [nome, titulo] : colunas)
            if (f && f->FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                visivel = true;
                f->DisplayLabel = titulo;
            }
        g->setColumnHidden(c, !visivel);
    }
    // In the order given.
    QHeaderView* h = g->horizontalHeader();
    // `moveSection` takes visual positions, which shift after each move, so the present one is
    // asked again for each column. `destino` advances only on a match: a name the model lacks
    // leaves no gap, and the next column takes its place.
    int destino = 0;
    for (const auto& [nome, titulo] : colunas)
        for (int c = 0; c < m->columnCount(); ++c)
            if (Field* f = m->fieldAt(c); f && f->FieldName().compare(nome, Qt::CaseInsensitive) == 0)
                h->moveSection(h->visualIndex(c), destino++);
}

} // namespace

// An index outside 0 to 3, such as the -1 of a group with nothing chosen, gives 1 (PPLA), so the
// save has a language number to store.
int LinguagemDoItem(int item) { return item >= 0 && item < 4 ? kLinguagens[item] : 1; }

// The inverse of `LinguagemDoItem`: a stored 4 gives item 0 and a stored 3 gives item 3. Null,
// empty or non-numeric text leaves `ok` false, the loop does not run, and item 1 (PPLA) is
// returned, as it is for an unknown number such as 7.
int ItemDaLinguagem(const QVariant& linguagem)
{
    bool ok = false;
    const int n = linguagem.toString().trimmed().toInt(&ok);
    for (int i = 0; ok && i < 4; ++i)
        if (kLinguagens[i] == n)
            return i;
    return 1;
}

// The cursor is shared by name through the data module, so its current row is what `Alterar` and
// `Apagar` work on. The index keeps the list in code order.
DataSet& PaginaEtiquetas::tbletiquetas()
{
    DataSet& t = dm().Tabela(QStringLiteral("tbletiquetas"), dm().dbdados, QStringLiteral("etiquetas"));
    t.SetIndexFieldNames(QStringLiteral("codigo"));
    return t;
}

DataSet& PaginaEtiquetas::tbletiq1()
{
    // Asked before `Tabela` is called, so that the display columns are linked on the first call
    // only. The table is opened just for that and closed again; `abrirItens` opens it later with
    // the filter of the current model.
    const bool novo = !dm().HasTabela(QStringLiteral("tbletiq1"));
    DataSet& t = dm().Tabela(QStringLiteral("tbletiq1"), dm().dbdados, QStringLiteral("etiq1"));
    if (novo) {
        t.Open();
        LigaExibicao(t, QStringLiteral("etiq1"));
        t.Close();
    }
    return t;
}

// The order matters: the controls must exist before `ligaBotoes` and `ligaColunas` use their
// pointers. `btvolta` is set after both tabs are built because `criaEditor` assigns it too, and
// Esc in the model list clicks whatever button it holds, which here must be the one that rejects
// the window.
PaginaEtiquetas::PaginaEtiquetas(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tsetiquetas"))
{
    auto* v = new QVBoxLayout(this);
    pgcetiqueta = new QTabWidget(this);
    pgcetiqueta->setObjectName(QStringLiteral("pgcetiqueta"));
    v->addWidget(pgcetiqueta);
    QPushButton* fechar = nullptr;
    pgcetiqueta->addTab(criaLista(fechar), QStringLiteral("Lista de modelos"));
    pgcetiqueta->addTab(criaEditor(), QString::fromUtf8("Edição do modelo"));
    btvolta = fechar;
    ligaBotoes();
    connect(fechar, &QPushButton::clicked, &form, &QDialog::reject);
    ligaColunas();
    criaModelos();
}

// The list of models.
QWidget* PaginaEtiquetas::criaLista(QPushButton*& fechar)
{
    auto* lista = new QWidget;
    lista->setObjectName(QStringLiteral("tslistaetiquetas"));
    auto* lv = new QVBoxLayout(lista);
    dbgridetiquetas = ui::readOnlyGrid(lista, "dbgridetiquetas", {.stretchLast = true});
    dbgridetiquetas->installEventFilter(this);
    lv->addWidget(dbgridetiquetas, 1);
    auto* lb = new QHBoxLayout;
    btnova_etiqueta = botao(lista, "btnova_etiqueta", QStringLiteral("INS - Novo"));
    btaltera_etiqueta = botao(lista, "btaltera_etiqueta", QStringLiteral("ENTER - Alterar"));
    btapaga_etiqueta = botao(lista, "btapaga_etiqueta", QStringLiteral("DEL - Apagar"));
    fechar = botao(lista, "btvolta_etiqueta", QStringLiteral("ESC - Cancelar"));
    for (QPushButton* b : {btnova_etiqueta, btaltera_etiqueta, btapaga_etiqueta, fechar})
        lb->addWidget(b);
    lv->addLayout(lb);
    return lista;
}

// The model page; ESC in its fields goes back to the list.
QWidget* PaginaEtiquetas::criaEditor()
{
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("tsedicaoetiqueta"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_etiqueta = botao(editor, "btsalva_etiqueta", QStringLiteral("&Salvar"));
    btcancela_etiqueta = botao(editor, "btcancela_etiqueta", QStringLiteral("ESC - Cancelar"));
    btvolta = btcancela_etiqueta;
    auto* g = new QGridLayout;
    ev->addLayout(g);
    criaCamposDoModelo(editor, g);
    criaGruposDoModelo(editor, g);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_etiqueta);
    eb->addWidget(btcancela_etiqueta);
    ev->addLayout(eb);
    ev->addWidget(criaItensDoModelo(editor), 1);
    return editor;
}

void PaginaEtiquetas::criaCamposDoModelo(QWidget* editor, QGridLayout* g)
{
    edtcodigo_etiqueta = campo(g, "edtcodigo_etiqueta", QString::fromUtf8("Código"), 0, 0);
    edtcodigo_etiqueta->setEnabled(false);
    edtdescricao_etiqueta = campo(g, "edtdescricao_etiqueta", QString::fromUtf8("Descrição"), 0, 1, 4, 30);
    maiusculas(edtdescricao_etiqueta);
    struct Numerico {
        QLineEdit** campo;
        const char* nome;
        const char* legenda;
        int linha, coluna;
    };
    const Numerico numericos[] = {
        {&edtetq_avanco, "edtetq_avanco", "Avanço", 2, 0},
        {&edtetq_Margem_esquerda, "edtetq_Margem_esquerda", "Margem esquerda", 2, 1},
        {&edtetq_Temperatura, "edtetq_Temperatura", "Temperatura (10 a 16)", 2, 2},
        {&edtetq_px, "edtetq_px", "Posição X", 2, 3},
        {&edtetq_py, "edtetq_py", "Posição Y", 2, 4},
        {&edtetq_largura, "edtetq_largura", "Largura", 4, 0},
        {&edtetq_altura, "edtetq_altura", "Altura", 4, 1},
    };
    for (const Numerico& n : numericos) {
        *n.campo = campo(g, n.nome, QString::fromUtf8(n.legenda), n.linha, n.coluna, 1, 30);
        maiusculas(*n.campo);
    }
    cbetq_ativar_avanco = new QCheckBox(QString::fromUtf8("Ativar avanço"), editor);
    cbetq_ativar_avanco->setObjectName(QStringLiteral("cbetq_ativar_avanco"));
    teclas(cbetq_ativar_avanco);
    g->addWidget(cbetq_ativar_avanco, 5, 2);
    cbscript = new QCheckBox(QString::fromUtf8("Impressão por SCRIPT"), editor);
    cbscript->setObjectName(QStringLiteral("cbscript"));
    teclas(cbscript);
    g->addWidget(cbscript, 5, 3, 1, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Página de código"), editor), 6, 0);
    cbetq_codigo_pagina = new QComboBox(editor);
    cbetq_codigo_pagina->setObjectName(QStringLiteral("cbetq_codigo_pagina"));
    cbetq_codigo_pagina->addItems({QStringLiteral("Nenhum"), QStringLiteral("437"), QStringLiteral("850"),
                                   QStringLiteral("852"), QStringLiteral("860"), QStringLiteral("1250"),
                                   QStringLiteral("1252")});
    teclas(cbetq_codigo_pagina);
    g->addWidget(cbetq_codigo_pagina, 7, 0);
}

// "Modelo", "Resolução", "Orígem" and "Unidade".
void PaginaEtiquetas::criaGruposDoModelo(QWidget* editor, QGridLayout* g)
{
    auto grupo = [editor](const char* nome, const char* titulo, const QStringList& itens, int colunas) {
        auto* r = new RadioGroup(QString::fromUtf8(titulo), itens, editor, colunas);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    rgetq_modelo =
        grupo("rgetq_modelo", "Modelo",
              {QStringLiteral("EPL II"), QStringLiteral("PPLA"), QStringLiteral("PPLB"), QStringLiteral("ZPL II")}, 4);
    rgetq_resolucao = grupo("rgetq_resolucao", "Resolução",
                            {QStringLiteral("203 DPI"), QStringLiteral("300 DPI"), QStringLiteral("600 DPI")}, 3);
    rgetq_origem =
        grupo("rgetq_origem", "Orígem", {QStringLiteral("Nenhum"), QStringLiteral("Topo"), QStringLiteral("Fim")}, 3);
    rgetq_unidade = grupo("rgetq_unidade", "Unidade",
                          {QStringLiteral("Milimetros"), QStringLiteral("Polegadas"), QStringLiteral("Dots"),
                           QString::fromUtf8("Décimo de milimetro")},
                          2);
    g->addWidget(rgetq_modelo, 8, 0, 1, 3);
    g->addWidget(rgetq_resolucao, 8, 3, 1, 2);
    g->addWidget(rgetq_origem, 9, 0, 1, 2);
    g->addWidget(rgetq_unidade, 9, 2, 1, 3);
}

// The elements of the model.
QWidget* PaginaEtiquetas::criaItensDoModelo(QWidget* editor)
{
    pnetqitens = new QWidget(editor);
    pnetqitens->setObjectName(QStringLiteral("pnetqitens"));
    auto* iv = new QVBoxLayout(pnetqitens);
    iv->setContentsMargins(0, 0, 0, 0);
    dbgriditens = ui::readOnlyGrid(pnetqitens, "dbgriditens", {.stretchLast = true});
    dbgriditens->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgriditens->installEventFilter(this);
    iv->addWidget(dbgriditens, 1);
    auto* ib = new QHBoxLayout;
    btnovo_item = botao(pnetqitens, "btnovo_item", QStringLiteral("INS - Novo"));
    btaltera_item = botao(pnetqitens, "btaltera_item", QStringLiteral("ENTER - Alterar"));
    btapaga_item = botao(pnetqitens, "btapaga_item", QStringLiteral("DEL - Apagar"));
    for (QPushButton* b : {btnovo_item, btaltera_item, btapaga_item})
        ib->addWidget(b);
    ib->addStretch(1);
    iv->addLayout(ib);
    return pnetqitens;
}

void PaginaEtiquetas::ligaBotoes()
{
    connect(btnova_etiqueta, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_etiqueta, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_etiqueta, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(btsalva_etiqueta, &QPushButton::clicked, this, [this] { SalvarModelo(); });
    connect(btcancela_etiqueta, &QPushButton::clicked, this, [this] { CancelarEdicao(); });
    connect(btnovo_item, &QPushButton::clicked, this, [this] { NovoItem(); });
    connect(btaltera_item, &QPushButton::clicked, this, [this] { AlterarItem(); });
    connect(btapaga_item, &QPushButton::clicked, this, [this] { ApagarItem(); });
    connect(dbgridetiquetas, &QTableView::doubleClicked, this, [this] { Alterar(); });
    connect(dbgriditens, &QTableView::doubleClicked, this, [this] { AlterarItem(); });
}

// What each control reads and stores: numbers as the integer of "0" + the
// text (a letter refuses the save), the lists by item index, the language
// by the driver's number.
void PaginaEtiquetas::ligaColunas()
{
    using K = BindKind;
    linha_.bind(edtdescricao_etiqueta, QStringLiteral("descricao"), K::Text);
    for (const auto& [e, coluna, legenda] :
         {std::tuple{edtetq_avanco, "ETQ_Avanco", "Avanço"},
          std::tuple{edtetq_Margem_esquerda, "ETQ_MargemEsquerda", "Margem esquerda"},
          std::tuple{edtetq_Temperatura, "ETQ_Temperatura", "Temperatura (10 a 16)"},
          std::tuple{edtetq_py, "ETQ_PY", "Posição Y"}, std::tuple{edtetq_px, "ETQ_PX", "Posição X"},
          std::tuple{edtetq_altura, "ETQ_Altura", "Altura"}, std::tuple{edtetq_largura, "ETQ_Largura", "Largura"}})
        linha_.bind(e, QString::fromLatin1(coluna), K::IntegerOrZero, QString::fromUtf8(legenda));
    linha_.bind(cbetq_ativar_avanco, QStringLiteral("ETQ_BackFeed"), K::Boolean);
    linha_.bind(cbscript, QStringLiteral("ETQ_Impressao_por_Script"), K::Boolean);
    for (const auto& [w, coluna] : {std::pair<QWidget*, const char*>{rgetq_resolucao, "ETQ_DPI"},
                                    {rgetq_origem, "ETQ_Origem"},
                                    {cbetq_codigo_pagina, "ETQ_PaginaDeCodigo"},
                                    {rgetq_unidade, "ETQ_Unidade"}})
        linha_.bind(w, QString::fromLatin1(coluna), K::ZeroTextIndex);
    linha_.bindCustom(
        rgetq_modelo, QStringLiteral("ETQ_Modelo"),
        [](QWidget* w, const QVariant& v, const QString&) { BindingValues::setIndex(w, ItemDaLinguagem(v)); },
        [](QWidget* w) -> QVariant { return LinguagemDoItem(BindingValues::index(w)); });
}

// The models and the current model's elements in their grids.
void PaginaEtiquetas::criaModelos()
{
    DataSet& t = tbletiquetas();
    auto* modelo = new DataSetModel(&t, this);
    dbgridetiquetas->setModel(modelo);
    modelo->followSelection(dbgridetiquetas->selectionModel());
    connect(modelo, &QAbstractItemModel::modelReset, this, [this, modelo] {
        colunasVisiveis(dbgridetiquetas, modelo,
                        {{QStringLiteral("codigo"), QString::fromUtf8("Código")},
                         {QStringLiteral("descricao"), QString::fromUtf8("Descrição")}});
    });
    DataSet& itens = tbletiq1();
    auto* modeloItens = new DataSetModel(&itens, this);
    dbgriditens->setModel(modeloItens);
    modeloItens->followSelection(dbgriditens->selectionModel());
    connect(modeloItens, &QAbstractItemModel::modelReset, this, [this, modeloItens] {
        colunasVisiveis(dbgriditens, modeloItens,
                        {{QStringLiteral("desc_operacao"), QStringLiteral("Tipo de dado")},
                         {QStringLiteral("desc_fonte"), QStringLiteral("Fonte de dados")},
                         {QStringLiteral("dado_nome_campo"), QStringLiteral("Nome do Campo")},
                         {QStringLiteral("Horizontal"), QStringLiteral("Pos.Horizontal")},
                         {QStringLiteral("Vertical"), QStringLiteral("Pos.Vertical")},
                         {QStringLiteral("dado_campo"), QStringLiteral("Campo")}});
    });
}

void PaginaEtiquetas::Carregar()
{
    DataSet& t = tbletiquetas();
    t.Close();
    t.Open();
    pgcetiqueta->setCurrentIndex(0);
    dbgridetiquetas->setFocus();
}

void PaginaEtiquetas::abrirItens()
{
    DataSet& i = tbletiq1();
    i.Close();
    i.SetFilter(QStringLiteral("numero=%1").arg(codigo_));
    i.SetFiltered(true);
    i.Open();
}

void PaginaEtiquetas::Novo()
{
    form().nova_etiqueta = true;
    codigo_ = 0;
    abrirItens();
    edtcodigo_etiqueta->clear();
    edtdescricao_etiqueta->clear();
    edtetq_avanco->clear();
    cbetq_ativar_avanco->setChecked(true);
    rgetq_resolucao->setItemIndex(0);
    edtetq_Margem_esquerda->setText(QStringLiteral("0"));
    rgetq_modelo->setItemIndex(1);
    rgetq_origem->setItemIndex(0);
    cbetq_codigo_pagina->setCurrentIndex(0);
    edtetq_Temperatura->setText(QStringLiteral("14"));
    rgetq_unidade->setItemIndex(0);
    edtetq_py->setText(QStringLiteral("0"));
    edtetq_px->setText(QStringLiteral("0"));
    edtetq_altura->setText(QStringLiteral("50"));
    edtetq_largura->setText(QStringLiteral("50"));
    cbscript->setChecked(false);
    pnetqitens->hide();
    pgcetiqueta->setCurrentIndex(1);
    edtdescricao_etiqueta->setFocus();
}

void PaginaEtiquetas::Alterar()
{
    DataSet& t = tbletiquetas();
    if (!t.Active() || t.IsEmpty())
        return;
    form().nova_etiqueta = false;
    codigo_ = t.FieldByName(QStringLiteral("codigo")).AsInteger();
    abrirItens();
    linha_.load(t);
    edtcodigo_etiqueta->setText(QString::number(codigo_));
    pnetqitens->show();
    pgcetiqueta->setCurrentIndex(1);
    edtdescricao_etiqueta->setFocus();
}

bool PaginaEtiquetas::SalvarModelo()
{
    if (edtdescricao_etiqueta->text().trimmed().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Falta dados para salvar a etiqueta !!"), 0);
        edtdescricao_etiqueta->setFocus();
        return false;
    }
    DataSet& t = tbletiquetas();
    const bool ok = gravar([&] {
        // Every field is checked before anything is written.
        for (const Binding& b : linha_.bindings())
            (void)BindingValues::value(b, nullptr);
        if (!t.Active())
            t.Open();
        Transaction tx(dm().dbdados);
        // After a new model's first save the page edits that row.
        if (codigo_ == 0)
            t.Append();
        else {
            if (!t.Locate(QStringLiteral("codigo"), codigo_))
                throw std::runtime_error("O modelo de etiqueta não existe mais !");
            t.Edit();
        }
        try {
            linha_.save(t);
            t.Post();
        } catch (...) {
            t.Cancel();
            throw;
        }
        tx.commit();
        codigo_ = t.FieldByName(QStringLiteral("codigo")).AsInteger();
    });
    if (!ok)
        return false;
    edtcodigo_etiqueta->setText(QString::number(codigo_));
    abrirItens();
    pnetqitens->show();
    dbgriditens->setFocus();
    return true;
}

void PaginaEtiquetas::CancelarEdicao()
{
    pgcetiqueta->setCurrentIndex(0);
    dbgridetiquetas->setFocus();
}

void PaginaEtiquetas::Apagar()
{
    DataSet& t = tbletiquetas();
    if (!t.Active() || t.IsEmpty())
        return;
    currentSound().beep();
    if (!MostraAlerta(QString::fromUtf8("A etiqueta selecionada será excluída ?!"), 1))
        return;
    // The elements go with their model, so that a reused code never hands
    // them to another one.
    const int codigo = t.FieldByName(QStringLiteral("codigo")).AsInteger();
    gravar([&] {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(QStringLiteral("delete from etiq1 where numero=?"), {codigo});
        t.Delete();
        tx.commit();
    });
}

bool PaginaEtiquetas::itemAtual()
{
    DataSet& i = tbletiq1();
    if (i.Active() && !i.IsEmpty() && !i.FieldByName(QStringLiteral("numero")).AsString().isEmpty())
        return true;
    currentSound().beep();
    MostraAlerta(QString::fromUtf8("Não existe nenhum item para alterar !"), 0);
    return false;
}

void PaginaEtiquetas::editarItem(bool novo)
{
    Tfrmedtitemetq janela(this);
    janela.novo = novo;
    janela.numero = codigo_;
    Tfrmedtitemetq::Exibir(janela);
    abrirItens();
    dbgriditens->setFocus();
}

void PaginaEtiquetas::NovoItem() { editarItem(true); }

void PaginaEtiquetas::AlterarItem()
{
    if (itemAtual())
        editarItem(false);
}

void PaginaEtiquetas::ApagarItem()
{
    if (!itemAtual())
        return;
    currentSound().beep();
    if (!MostraAlerta(QStringLiteral("Deseja apagar o item selecionado ?!"), 1))
        return;
    DataSet& i = tbletiq1();
    gravar([&] {
        Transaction tx(dm().dbdados);
        i.Delete();
        tx.commit();
    });
}

bool PaginaEtiquetas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridetiquetas && event->type() == QEvent::FocusIn)
        form().nova_etiqueta = false;
    if ((watched == dbgridetiquetas || watched == dbgriditens) && event->type() == QEvent::KeyPress) {
        const bool itens = watched == dbgriditens;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: itens ? AlterarItem() : Alterar(); return true;
        case Qt::Key_Insert: itens ? NovoItem() : Novo(); return true;
        case Qt::Key_Delete: itens ? ApagarItem() : Apagar(); return true;
        case Qt::Key_Escape: itens ? CancelarEdicao() : btvolta->click(); return true;
        default: break;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

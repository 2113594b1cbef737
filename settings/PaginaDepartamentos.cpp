/*
 * Builds a two-tab page, list and editor, and moves one department at a time between the `dep`
 * table and plain edit fields. Novo and Alterar fill the fields and set the form's novo_dep flag,
 * which SalvarDepartamento later reads to choose between insert and update. Product searches leave
 * their result as the current record of `tblprod`; usarProduto copies it into the fields and goes
 * straight on to the save. The list and the methods share the data set returned by tabela(), so
 * its current row decides what is edited or deleted, and it is reopened after a save.
 */
#include "settings/PaginaDepartamentos.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "payments/ColunasGrade.h"
#include "pos/NeighbourServices.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Saving writes only `atalho` and `codigo` to `dep`; the description, unit and price shown beside
// them belong to the product and come in with the look-ups.
DataSet& PaginaDepartamentos::tabela()
{
    return TabelaExibida(dm().Tabela(S("tbldep"), dm().dbdados, S("dep")), S("dep"), S("descricao"));
}

PaginaDepartamentos::PaginaDepartamentos(Tfrmconfigdados& form) : SettingsPage(form, S("tsdepartamentos"))
{
    auto* v = new QVBoxLayout(this);
    pgcdep = new QTabWidget(this);
    pgcdep->setObjectName(S("pgcdep"));
    v->addWidget(pgcdep);

    auto* listaPag = new QWidget;
    listaPag->setObjectName(S("tsdeplista"));
    auto* lv = new QVBoxLayout(listaPag);
    // Created before the grid because the grid's callback captures this pointer by value; it joins
    // the button row further down, in last place.
    QPushButton* fechar = botao(listaPag, "btvolta_dep", S("ESC - Voltar"));
    dbgriddep = lista(listaPag, "dbgriddep",
                      {[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); }, [fechar] { fechar->click(); },
                       [this] { this->form().novo_dep = false; }});
    lv->addWidget(dbgriddep, 1);
    auto* lb = new QHBoxLayout;
    btnovo_dep = botao(listaPag, "btnovo_dep", S("INS - Novo"));
    btaltera_dep = botao(listaPag, "btaltera_dep", S("ENTER - Alterar"));
    btapaga_dep = botao(listaPag, "btapaga_dep", S("DEL - Apagar"));
    for (QPushButton* b : {btnovo_dep, btaltera_dep, btapaga_dep, fechar})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgcdep->addTab(listaPag, S("Departamentos"));

    auto* editor = new QWidget;
    editor->setObjectName(S("tsedicaodep"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_dep = botao(editor, "btsalva_dep", S("&Salvar configuração"));
    btcancela_dep = botao(editor, "btcancela_dep", S("ESC - Cancelar"));
    btvolta = fechar; // ESC in the editor's fields closes the window
    auto* g = new QGridLayout;
    ev->addLayout(g);
    edtnrodep = campo(g, "edtnrodep", S("Nro."), 0, 0, 1);
    // The number is the row's key and comes from the database, so it can be neither typed nor
    // reached by keyboard. An empty field here also tells SalvarDepartamento that the row is new.
    edtnrodep->setReadOnly(true);
    edtnrodep->setFocusPolicy(Qt::NoFocus);
    edtatalhodep = campo(g, "edtatalhodep", S("Atalho"), 0, 1, 1, 1);
    // The pattern accepts one letter or nothing, so the field can be emptied while editing; the
    // empty key is refused later, on saving.
    edtatalhodep->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[A-Za-z]?")), edtatalhodep));
    maiusculas(edtatalhodep);
    edtcodigodep = campo(g, "edtcodigodep", S("Produto"), 0, 2, 1, 20, kAspas);
    btproduto_dep = reticencias(editor, "btproduto_dep");
    // Fields are requested at row 0 but this button sits at row 1, and the next line of fields
    // starts at row 2: a field takes two grid rows, and the button lines up with the lower one.
    g->addWidget(btproduto_dep, 1, 3);
    edtrefdep = campo(g, "edtrefdep", S("Referência"), 0, 4, 2, 20, kAspas);
    auto soLeitura = [&](const char* nome, const QString& caption, int coluna, int span) {
        QLineEdit* e = campo(g, nome, caption, 2, coluna, span);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    edtdescdep = soLeitura("edtdescdep", S("Descrição do produto"), 0, 4);
    edtundep = soLeitura("edtundep", S("UN"), 4, 1);
    edtvalordep = soLeitura("edtvalordep", S("Valor R$"), 5, 1);
    edtvalordep->setAlignment(Qt::AlignRight);
    // ENTER leads from the key to the product, and from there through BuscarProduto and
    // usarProduto to the save, so a department can be entered without touching the save button.
    aoEnter(edtatalhodep, [this] { edtcodigodep->setFocus(); });
    aoEnter(edtcodigodep, [this] { BuscarProduto(edtcodigodep->text().trimmed()); });
    aoEnter(edtrefdep, [this] { BuscarProduto(edtrefdep->text().trimmed()); });
    ev->addStretch(1);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_dep);
    eb->addWidget(btcancela_dep);
    ev->addLayout(eb);
    pgcdep->addTab(editor, S("Edição de departamento"));

    connect(btnovo_dep, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_dep, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_dep, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(fechar, &QPushButton::clicked, &form, &QDialog::reject);
    connect(btsalva_dep, &QPushButton::clicked, this, [this] { SalvarDepartamento(); });
    connect(btcancela_dep, &QPushButton::clicked, this, [this] { CancelarEdicao(); });
    connect(btproduto_dep, &QPushButton::clicked, this, [this] { EscolherProduto(); });

    auto* m = new DataSetModel(&tabela(), this);
    dbgriddep->setModel(m);
    // Must follow setModel, because Qt gives the view a new selection model there. The link keeps
    // the data set on the row selected in the grid, which Alterar and Apagar rely on.
    m->followSelection(dbgriddep->selectionModel());
    MostrarColunas(*dbgriddep, *m,
                   {S("atalho=Atalho"), S("codigo=Código"), S("ref=Referência"), S("descricao=Descrição do produto"),
                    S("un=UN"), S("barra=Cod.Barras"), S("venda=Valor R$")});
}

// Closing and reopening reads the table again, so changes made elsewhere since the last visit show
// up; the page starts on the list tab.
void PaginaDepartamentos::Carregar()
{
    DataSet& t = tabela();
    t.Close();
    t.Open();
    pgcdep->setCurrentIndex(0);
    dbgriddep->setFocus();
}

void PaginaDepartamentos::Novo()
{
    form().novo_dep = true;
    for (QLineEdit* e : {edtnrodep, edtatalhodep, edtcodigodep, edtrefdep, edtdescdep, edtundep})
        e->clear();
    // The price is set to a formatted zero instead of being cleared with the others, so it has the
    // same look as the prices Alterar shows.
    edtvalordep->setText(FormataValor(0).trimmed());
    pgcdep->setCurrentIndex(1);
    edtatalhodep->setFocus();
}

// Copies the current row into the fields. Nothing is bound to the data set, so typing changes no
// record until SalvarDepartamento runs; with a closed or empty table the editor is not opened.
void PaginaDepartamentos::Alterar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty())
        return;
    form().novo_dep = false;
    auto texto = [&t](const char* c) { return t.FieldByName(S(c)).AsString(); };
    edtnrodep->setText(texto("numero"));
    edtatalhodep->setText(texto("atalho"));
    edtcodigodep->setText(texto("codigo"));
    edtrefdep->setText(texto("ref"));
    edtdescdep->setText(texto("descricao"));
    edtundep->setText(texto("un"));
    edtvalordep->setText(FormataValor(t.FieldByName(S("venda")).AsFloat()).trimmed());
    pgcdep->setCurrentIndex(1);
    edtatalhodep->setFocus();
}

bool PaginaDepartamentos::SalvarDepartamento()
{
    const QString atalho = edtatalhodep->text().trimmed().toUpper();
    const QString codigo = edtcodigodep->text().trimmed();
    if (atalho.isEmpty() || codigo.isEmpty())
        return recusar(S("Falta dados para salvar o departamento !!"), atalho.isEmpty() ? edtatalhodep : edtcodigodep);
    bool numero = false;
    // The column takes a product number, so text such as "12A" fails the conversion and is refused
    // before the database is touched.
    const qlonglong produto = codigo.toLongLong(&numero);
    if (!numero)
        return recusar(S("O código do produto deve ser um número !"), edtcodigodep);
    // A missing number also counts as new, so the update branch runs only with a number in the
    // field.
    const bool novo = form().novo_dep || edtnrodep->text().trimmed().isEmpty();
    const qlonglong nro = CodigoDoTexto(edtnrodep->text());
    Database& banco = dm().dbdados;
    bool repetido = false;
    QVariant chave = nro;
    const bool ok = gravar([&] {
        Transaction tx(banco);
        // An existing row must not collide with itself: saving row 7 with its own key A counts
        // other rows with A, finds 0 and goes on. A new row has no number to exclude, so any A
        // blocks it.
        repetido =
            novo ? banco.SelectValue(S("select count(*) from dep where atalho=?"), {atalho}).toInt() > 0
                 : banco.SelectValue(S("select count(*) from dep where atalho=? and numero<>?"), {atalho, nro}).toInt()
                       > 0;
        // Leaves before anything is written; the flag lives outside the lambda so that the message
        // appears after the transaction has ended.
        if (repetido)
            return;
        if (novo) {
            banco.Exec(S("insert into dep (atalho,codigo) values(?,?)"), {atalho, produto});
            // The insert does not supply `numero`, so it is read back by the key just stored,
            // within the same transaction. Locate needs it to put the list on the new row.
            chave = banco.SelectValue(S("select max(numero) from dep where atalho=?"), {atalho});
        } else {
            banco.Exec(S("update dep set codigo=?,atalho=? where numero=?"), {produto, atalho, nro});
        }
        tx.commit();
    });
    if (!ok)
        return false;
    if (repetido)
        return recusar(S("O atalho já existe. Não é possível duplicar atalho !"), edtatalhodep);
    DataSet& t = tabela();
    t.Close();
    t.Open();
    t.Locate(S("numero"), chave);
    form().novo_dep = false;
    pgcdep->setCurrentIndex(0);
    dbgriddep->setFocus();
    return true;
}

// Needs no undo, as the editor's fields are copies and the table has not been changed.
void PaginaDepartamentos::CancelarEdicao()
{
    pgcdep->setCurrentIndex(0);
    dbgriddep->setFocus();
}

void PaginaDepartamentos::Apagar()
{
    DataSet& t = tabela();
    // The tests run left to right, so the question is not asked when there is no row to delete.
    if (!t.Active() || t.IsEmpty() || !confirmar(S("O departamento selecionado será excluído ?!")))
        return;
    gravar([&] {
        Transaction tx(dm().dbdados);
        t.Delete();
        tx.commit();
    });
}

void PaginaDepartamentos::BuscarProduto(const QString& texto)
{
    if (texto.isEmpty()) {
        EscolherProduto();
        return;
    }
    if (LocalizaProduto(texto))
        usarProduto();
}

void PaginaDepartamentos::EscolherProduto()
{
    if (productServices().SearchProducts(S("ativo<>true")))
        usarProduto();
}

// Replaces whatever was typed with the product's own `codigo`. This matters for the save that
// follows: a barcode or reference may have been typed in the product field, but SalvarDepartamento
// needs the number. If the key is still empty, the save is refused with the product left on screen
// and the focus on the key.
void PaginaDepartamentos::usarProduto()
{
    DataSet& p = tblprod();
    if (!p.Active() || p.IsEmpty())
        return;
    edtcodigodep->setText(p.FieldByName(S("codigo")).AsString());
    edtrefdep->setText(p.FieldByName(S("ref")).AsString());
    edtdescdep->setText(p.FieldByName(S("descricao")).AsString());
    edtundep->setText(p.FieldByName(S("un")).AsString());
    edtvalordep->setText(FormataValor(p.FieldByName(S("venda")).AsFloat()).trimmed());
    SalvarDepartamento();
}

/*
 * Maintains the rows of complementos with a list tab and an editor tab over one dataset. Novo and
 * Alterar set form().novocomplemento and open the editor through mostrarEditor; SalvarComplemento
 * reads the same flag to choose between appending and editing the current row. The dataset enters
 * insert or edit state only during the save, so the editor works on plain text until then.
 * Deleting goes by SQL instead, after which the list is read again.
 */
#include "settings/PaginaComplementos.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "payments/ColunasGrade.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The dataset is fetched from dm() by name at each use and not kept in a member. The grid's model
// is built on it too, so moving its cursor or reopening it affects the list.
DataSet& PaginaComplementos::tabela() { return dm().Tabela(S("tblcomplementos"), dm().dbdados, S("complementos")); }

PaginaComplementos::PaginaComplementos(Tfrmconfigdados& form) : SettingsPage(form, S("tscomplementos"))
{
    auto* v = new QVBoxLayout(this);
    pgccomplemento = new QTabWidget(this);
    pgccomplemento->setObjectName(S("pgccomplemento"));
    v->addWidget(pgccomplemento);

    auto* listaPag = new QWidget;
    listaPag->setObjectName(S("tscomplementoslista"));
    auto* lv = new QVBoxLayout(listaPag);
    // Created ahead of the list because the list's ESC action captures this pointer by value.
    QPushButton* fechar = botao(listaPag, "btvolta_complemento", S("ESC - Cancelar"));
    dbgridcomplementos = lista(listaPag, "dbgridcomplementos",
                               {[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); },
                                [fechar] { fechar->click(); }, [this] { this->form().novocomplemento = false; }});
    lv->addWidget(dbgridcomplementos, 1);
    auto* lb = new QHBoxLayout;
    btnovo_complemento = botao(listaPag, "btnovo_complemento", S("INS - Novo"));
    btaltera_complemento = botao(listaPag, "btaltera_complemento", S("ENTER - Alterar"));
    btapaga_complemento = botao(listaPag, "btapaga_complemento", S("DEL - Apagar"));
    for (QPushButton* b : {btnovo_complemento, btaltera_complemento, btapaga_complemento, fechar})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgccomplemento->addTab(listaPag, S("Relação de Complementos"));

    auto* editor = new QWidget;
    editor->setObjectName(S("tsedicaocomplemento"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_complemento = botao(editor, "btsalva_complemento", S("&Salvar"));
    btcancela_complemento = botao(editor, "btcancela_complemento", S("ESC - Cancelar"));
    btvolta = btcancela_complemento; // ESC in the editor goes back to the list
    auto* g = new QGridLayout;
    ev->addLayout(g);
    edtcodigo_complemento = new QLineEdit(editor);
    edtcodigo_complemento->setObjectName(S("edtcodigo_complemento"));
    edtcodigo_complemento->hide();
    edtatalho = campo(g, "edtatalho", S("Atalho"), 0, 0, 1);
    maiusculas(edtatalho);
    edtdesc_complemento = campo(g, "edtdesc_complemento", S("Descrição"), 0, 1, 4, 30);
    maiusculas(edtdesc_complemento);
    edtvalor_complemento = campo(g, "edtvalor_complemento", S("Valor R$"), 0, 5, 1);
    decimal(edtvalor_complemento);
    edtvalor_complemento->setAlignment(Qt::AlignRight);
    aoEnter(edtvalor_complemento, [this] { SalvarComplemento(); });
    // Leaving any of the three fields shows the value as money text.
    for (QLineEdit* e : {edtatalho, edtdesc_complemento, edtvalor_complemento})
        connect(e, &QLineEdit::editingFinished, this,
                [this] { edtvalor_complemento->setText(FormataTextoValor(edtvalor_complemento->text()).trimmed()); });
    ev->addStretch(1);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_complemento);
    eb->addWidget(btcancela_complemento);
    ev->addLayout(eb);
    pgccomplemento->addTab(editor, S("Edição de complementos"));
    // Ends the stretch in which btvolta meant the editor's cancel button. Fields meant to return
    // to the list on ESC have to be created between the two assignments; from here on the page's
    // back button is the one that closes the window.
    btvolta = fechar;

    connect(btnovo_complemento, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_complemento, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_complemento, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(fechar, &QPushButton::clicked, &form, &QDialog::reject);
    connect(btsalva_complemento, &QPushButton::clicked, this, [this] { SalvarComplemento(); });
    connect(btcancela_complemento, &QPushButton::clicked, this, [this] { CancelarEdicao(); });

    // Selecting a row moves the dataset cursor, and Alterar, SalvarComplemento and Apagar act on
    // the row under that cursor.
    auto* m = new DataSetModel(&tabela(), this);
    dbgridcomplementos->setModel(m);
    m->followSelection(dbgridcomplementos->selectionModel());
    MostrarColunas(*dbgridcomplementos, *m, {S("atalho=Atalho"), S("descricao=Descrição"), S("valor=Valor R$")});
}

// The dataset comes from dm(), so a filter left on it would hide rows here; it is cleared while
// closed, and Open then reads the table again.
void PaginaComplementos::Carregar()
{
    DataSet& t = tabela();
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    pgccomplemento->setCurrentIndex(0);
    dbgridcomplementos->setFocus();
}

// The fields are reset first, so a new record starts empty with 0.00 and nothing remains from the
// row edited before. Only with novocomplemento false and a current row are they filled from the
// dataset. The tab changes before setFocus, because a field on a hidden page cannot take the
// keyboard.
void PaginaComplementos::mostrarEditor()
{
    for (QLineEdit* e : {edtcodigo_complemento, edtatalho, edtdesc_complemento})
        e->clear();
    edtvalor_complemento->setText(S("0.00"));
    DataSet& t = tabela();
    if (!form().novocomplemento && t.Active() && !t.IsEmpty()) {
        edtcodigo_complemento->setText(t.FieldByName(S("codigo")).AsString());
        edtatalho->setText(t.FieldByName(S("atalho")).AsString());
        edtdesc_complemento->setText(t.FieldByName(S("descricao")).AsString());
        edtvalor_complemento->setText(FormataValor(t.FieldByName(S("valor")).AsFloat()).trimmed());
    }
    pgccomplemento->setCurrentIndex(1);
    edtatalho->selectAll();
    edtatalho->setFocus();
}

void PaginaComplementos::Novo()
{
    form().novocomplemento = true;
    mostrarEditor();
}

// Without a current row there is nothing to edit, so the editor is not opened and the flag keeps
// its value.
void PaginaComplementos::Alterar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty())
        return;
    form().novocomplemento = false;
    mostrarEditor();
}

// Only the description is required. When the write fails, the method returns before touching the
// flag or the tab, so the typed text stays in the editor and a second try still knows whether to
// append or edit.
bool PaginaComplementos::SalvarComplemento()
{
    if (edtdesc_complemento->text().trimmed().isEmpty())
        return recusar(S("Falta informação para salvar o dados !!"), edtdesc_complemento);
    DataSet& t = tabela();
    const bool ok = gravar([&] {
        Transaction tx(dm().dbdados);
        // Edit works on the row under the cursor, not on the code in the hidden field, so the
        // cursor must not move while the editor is open.
        form().novocomplemento ? t.Append() : t.Edit();
        try {
            // The shortcut is cut to its first three characters here: "combo" is stored as "COM".
            t.FieldByName(S("atalho")).SetValue(edtatalho->text().left(3).toUpper());
            t.FieldByName(S("descricao")).SetValue(edtdesc_complemento->text().toUpper());
            t.FieldByName(S("valor")).SetValue(TextoParaValor(edtvalor_complemento->text()));
            t.Post();
        } catch (...) {
            // A failed Append, Edit or Post can leave the record pending. Cancel returns the
            // dataset to Browse so that the next attempt starts clean, and the rethrow skips the
            // commit and lets gravar report failure.
            if (t.State() != DataSetState::Browse)
                t.Cancel();
            throw;
        }
        tx.commit();
    });
    if (!ok)
        return false;
    form().novocomplemento = false;
    pgccomplemento->setCurrentIndex(0);
    dbgridcomplementos->setFocus();
    return true;
}

// Changing the tab is enough, as the dataset has not been put into edit or insert state yet. The
// flag may stay as it is, because Novo and Alterar set it before opening the editor.
void PaginaComplementos::CancelarEdicao()
{
    pgccomplemento->setCurrentIndex(0);
    dbgridcomplementos->setFocus();
}

void PaginaComplementos::Apagar()
{
    DataSet& t = tabela();
    if (!t.Active() || t.IsEmpty())
        return (void)recusar(S("Não tem complemento selecionado para excluir !"));
    if (!confirmar(S("O complemento selecionado será excluído ?!")))
        return;
    // Position and code are taken before the delete, while the cursor still stands on the row.
    const int linha = t.RecNo();
    const QVariant codigo = t.FieldByName(S("codigo")).Value();
    if (!gravar([&] {
            Transaction tx(dm().dbdados);
            dm().dbdados.Exec(S("delete from complementos where codigo=?"), {codigo});
            tx.commit();
        }))
        return;
    // The SQL delete bypasses the dataset, so it is reopened to drop the row. The cursor then
    // returns to the same position, limited to the new count: deleting row 2 of 5 selects the new
    // row 2, and deleting row 5 gives min(5, 4) = 4. An empty table has no position to set.
    t.Close();
    t.Open();
    if (!t.IsEmpty())
        t.SetRecNo(std::min(linha, t.RecordCount()));
}

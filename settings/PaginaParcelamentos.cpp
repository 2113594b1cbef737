/*
 * Lists the installment plans in a grid and passes each button or key to the plan editor or to a
 * delete. The grid's model, the reload and the delete all work on the one table tabela() returns,
 * and the model follows the grid's selection, so Alterar and Apagar act on the selected plan. Each
 * action ends by giving the focus back to the grid, so the keyboard keeps working there.
 */
#include "settings/PaginaParcelamentos.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/LookupTables.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "payments/ColunasGrade.h"
#include "payments/ubuscaforma.h"
#include "payments/ucadpgto.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DataSet& PaginaParcelamentos::tabela() { return TabelaExibida(TabelaParcelamentos(), S("desdobra"), S("desc_forma")); }

PaginaParcelamentos::PaginaParcelamentos(Tfrmconfigdados& form) : SettingsPage(form, S("tsparcelamentos"))
{
    auto* v = new QVBoxLayout(this);
    QPushButton* fechar = botao(this, "btvolta_parcelamento", S("ESC - Cancelar"));
    btvolta = fechar;
    dbgridparcelamentos =
        lista(this, "dbgridparcelamentos",
              {[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); }, [fechar] { fechar->click(); }, {}});
    v->addWidget(dbgridparcelamentos, 1);
    auto* b = new QHBoxLayout;
    btnovo_parcelamento = botao(this, "btnovo_parcelamento", S("INS - Novo"));
    btaltera_parcelamento = botao(this, "btaltera_parcelamento", S("ENTER - Alterar"));
    btapaga_parcelamento = botao(this, "btapaga_parcelamento", S("DEL - Apagar"));
    for (QPushButton* x : {btnovo_parcelamento, btaltera_parcelamento, btapaga_parcelamento, fechar})
        b->addWidget(x);
    v->addLayout(b);
    connect(btnovo_parcelamento, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_parcelamento, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_parcelamento, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(fechar, &QPushButton::clicked, &form, &QDialog::reject);

    auto* m = new DataSetModel(&tabela(), this);
    dbgridparcelamentos->setModel(m);
    // Must come after setModel, because the view gets a new selection model with each model it is
    // given.
    m->followSelection(dbgridparcelamentos->selectionModel());
    MostrarColunas(*dbgridparcelamentos, *m,
                   {S("codigo=Código"), S("descricao=Descrição"), S("parcelas=Qtde"), S("periodo=Período"),
                    S("partida=Primeira"), S("desc_tipo=Tipo de parcelamento"),
                    S("desc_inicio_parcelamento=Início do parcelamento"), S("desc_forma=Forma de pagamento")});
}

void PaginaParcelamentos::Carregar()
{
    DataSet& t = tabela();
    t.Close();
    // The filter is dropped while the table is closed, so that one left by another user of this
    // table does not hide plans.
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    dbgridparcelamentos->setFocus();
}

void PaginaParcelamentos::Novo()
{
    EditarParcelamento(true);
    dbgridparcelamentos->setFocus();
}

void PaginaParcelamentos::Alterar()
{
    DataSet& t = tabela();
    if (t.Active() && !t.IsEmpty())
        EditarParcelamento(false);
    dbgridparcelamentos->setFocus();
}

void PaginaParcelamentos::Apagar()
{
    DataSet& t = tabela();
    // The question comes last in the condition: a closed or empty list returns without asking.
    if (!t.Active() || t.IsEmpty() || !confirmar(S("O cadastro será excluido ?!"), false))
        return;
    gravar([&] {
        // An exception from Delete leaves the block before commit is reached.
        Transaction tx(dm().dbdados);
        t.Delete();
        tx.commit();
    });
    dbgridparcelamentos->setFocus();
}

/*
 * Shows the rows of cartao_prevenda in a grid and runs the card actions on them. The dataset here
 * is used for reading: changes go through the functions of CartoesPreVenda inside gravar, and then
 * reabrir runs the query again so the grid shows the result. The grid's selection drives the
 * dataset cursor, which is how CartaoAtual knows the card to act on. Card number 0 stands for "no
 * card" in that method, but for "all cards" when printing.
 */
#include "settings/PaginaCartoes.h"

#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/udm.h"
#include "payments/ColunasGrade.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "core/CartoesPreVenda.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PaginaCartoes::PaginaCartoes(Tfrmconfigdados& form) : SettingsPage(form, QStringLiteral("tscartoes"))
{
    // The page is the Qt parent and so deletes the dataset. It is only configured here; Carregar
    // opens it through reabrir.
    cartoes_ = new DataSet(QStringLiteral("tblcartao_prevenda"), this);
    cartoes_->SetDatabase(&dm().dbdados);
    cartoes_->SetSQL(QStringLiteral("select numero,codbarra,status_impresso from cartao_prevenda order by numero"));

    auto* v = new QVBoxLayout(this);
    // The second and fifth actions are left empty. this->form() is written out because the
    // constructor parameter form hides the method, and the parameter is not captured by the
    // lambda.
    dbgridcartoes = lista(this, "dbgridcartoes",
                          {[this] { Novo(); }, {}, [this] { Apagar(); }, [this] { this->form().reject(); }, {}});
    v->addWidget(dbgridcartoes, 1);
    auto* botoes = new QGridLayout;
    btnovo_cartao = botao(this, "btnovo_cartao", QStringLiteral("INS - Novo"));
    btapaga_cartao = botao(this, "btapaga_cartao", QStringLiteral("DEL - Apagar"));
    btstatus_cartao = botao(this, "btstatus_cartao", QStringLiteral("F5 - Mudar Status"));
    btadd10 = botao(this, "btadd10", QStringLiteral("Add 10"));
    btapagatodos = botao(this, "btapagatodos", QStringLiteral("Apagar todas"));
    btstatusfalso = botao(this, "btstatusfalso", QStringLiteral("F6 - Mudar p/ falso todos Status de impressão"));
    btimprimir_cartao = botao(this, "btimprimir_cartao", QStringLiteral("CTRL+ P - Imprimir"));
    btimprimirtodos = botao(this, "btimprimirtodos", QStringLiteral("Imprimir Todas"));
    // One table supplies both the click connection and the grid position, four buttons to a row.
    // The sixth entry has i = 5, so it lands in row 1, column 1; reordering the entries moves the
    // buttons on screen.
    const struct {
        QPushButton* botao;
        void (PaginaCartoes::*acao)();
    } acoes[] = {
        {btnovo_cartao, &PaginaCartoes::Novo},          {btapaga_cartao, &PaginaCartoes::Apagar},
        {btstatus_cartao, &PaginaCartoes::MudarStatus}, {btadd10, &PaginaCartoes::Adicionar10},
        {btapagatodos, &PaginaCartoes::ApagarTodas},    {btstatusfalso, &PaginaCartoes::DesmarcarTodas},
        {btimprimir_cartao, &PaginaCartoes::Imprimir},  {btimprimirtodos, &PaginaCartoes::ImprimirTodas},
    };
    int i = 0;
    for (const auto& a : acoes) {
        botoes->addWidget(a.botao, i / 4, i % 4);
        connect(a.botao, &QPushButton::clicked, this, a.acao);
        ++i;
    }
    v->addLayout(botoes);

    // setModel must come before followSelection, because it gives the view a new selection model
    // and a link to the earlier one would be lost.
    auto* m = new DataSetModel(cartoes_, this);
    dbgridcartoes->setModel(m);
    m->followSelection(dbgridcartoes->selectionModel());
    MostrarColunas(*dbgridcartoes, *m,
                   {QStringLiteral("numero=Número"), QStringLiteral("codbarra=Código de Barras"),
                    QStringLiteral("status_impresso=Existe Impresso")});
}

void PaginaCartoes::Carregar()
{
    reabrir();
    dbgridcartoes->setColumnWidth(1, 170); // the whole code
    dbgridcartoes->setFocus();
}

// Close and Open are both needed to fetch rows changed outside this dataset. Reopening loses the
// position, so callers pass the card number to return to; 0 skips the search.
void PaginaCartoes::reabrir(qint64 numero)
{
    cartoes_->Close();
    cartoes_->Open();
    if (numero > 0)
        cartoes_->Locate(QStringLiteral("numero"), numero);
}

qint64 PaginaCartoes::CartaoAtual()
{
    if (!cartoes_->Active() || cartoes_->IsEmpty())
        return 0;
    return cartoes_->FieldByName(QStringLiteral("numero")).AsLargeInt();
}

// If the write fails, novo is still 0 and reabrir just refreshes the list. Otherwise the cursor
// goes to the new card.
void PaginaCartoes::Novo()
{
    qint64 novo = 0;
    gravar([&] { novo = NovoCartaoPreVenda(); });
    reabrir(novo);
}

void PaginaCartoes::Adicionar10()
{
    QList<qint64> novos;
    gravar([&] { novos = NovosCartoesPreVenda(10); });
    reabrir(novos.isEmpty() ? 0 : novos.last());
}

// The number is read before the delete and is not given to reabrir, since that card no longer
// exists afterwards.
void PaginaCartoes::Apagar()
{
    const qint64 n = CartaoAtual();
    if (n == 0)
        return;
    gravar([n] { ApagarCartaoPreVenda(n); });
    reabrir();
}

void PaginaCartoes::ApagarTodas()
{
    gravar([] { ApagarTodosCartoesPreVenda(); });
    reabrir();
}

void PaginaCartoes::MudarStatus()
{
    const qint64 n = CartaoAtual();
    if (n == 0)
        return;
    gravar([n] { AlternarImpressoCartaoPreVenda(n); });
    reabrir(n);
}

// There is no check for 0 as in MudarStatus, because the change does not depend on a current card.
// The number serves only to restore the position.
void PaginaCartoes::DesmarcarTodas()
{
    const qint64 n = CartaoAtual();
    gravar([] { DesmarcarImpressoCartoesPreVenda(); });
    reabrir(n);
}

void PaginaCartoes::imprimir(qint64 numero) { SettingsPickers::showCardReport(CartoesPreVendaParaImprimir(numero)); }

// The test for 0 matters: imprimir(0) is the call ImprimirTodas makes, so without it an empty list
// would ask for all cards.
void PaginaCartoes::Imprimir()
{
    if (const qint64 n = CartaoAtual())
        imprimir(n);
}

void PaginaCartoes::ImprimirTodas() { imprimir(0); }

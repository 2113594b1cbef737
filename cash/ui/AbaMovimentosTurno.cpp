/*
 * Shows one shift's sales in three grids and starts the actions on the sale chosen there. The
 * sales table comes from tblcupomRelatorios() and is not created here; listar() points it at the
 * shift, and the tab's own two detail sets follow it through `numero`. Buttons, double-clicks and
 * keys end in the same few methods, which work on the row the sales table stands on. The grids and
 * detail links are built once in the constructor, but no rows are read until mostrar() or listar()
 * runs.
 */
#include "cash/ui/AbaMovimentosTurno.h"

#include "cash/ui/AcoesVendaGravada.h"
#include "cash/ui/ColunasVendas.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "pos/ureceita.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The set is created under `dono` and left closed: the master link comes later in montarGrades(),
// and listar() opens it.
DataSet* detalhe(QObject* dono, const char* nome, const char* tabela)
{
    auto* ds = new DataSet(QLatin1String(nome), dono);
    ds->SetDatabase(&dm().dbdados);
    ds->SetTableName(QLatin1String(tabela));
    return ds;
}

} // namespace

// Both detail sets are created in the initialiser list because montarGrades(), called from the
// body, links them to the sales table and builds models on them.
AbaMovimentosTurno::AbaMovimentosTurno(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), itens_(detalhe(this, "tblcupom1", "cupom1")),
      pagamentos_(detalhe(this, "tblcupom2", "cupom2"))
{
    setObjectName(QStringLiteral("tbmovimentosturno"));
    // Has to come before the layouts below, which place the grids and the count field it creates;
    // until then those pointers hold nothing usable.
    montarGrades();
    auto* baixo = new QHBoxLayout;
    auto* pgtoCol = new QVBoxLayout;
    pgtoCol->addWidget(new QLabel(QStringLiteral("Formas de pagamento"), this));
    pgtoCol->addWidget(dbgridpgto);
    auto* itensCol = new QVBoxLayout;
    itensCol->addWidget(new QLabel(QStringLiteral("Produtos da venda"), this));
    itensCol->addWidget(DBGridprodcupom);
    // Spare width is shared 7 to 3, so the wider products grid gets seven tenths of it.
    baixo->addLayout(itensCol, 7);
    baixo->addLayout(pgtoCol, 3);
    auto* qtde = new QHBoxLayout;
    qtde->addStretch();
    qtde->addWidget(new QLabel(QStringLiteral("Quantidade de vendas"), this));
    qtde->addWidget(edtqtdevendas);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(DBGridcupom, 5);
    l->addLayout(qtde);
    l->addLayout(baixo, 4);
    l->addLayout(montarBotoes());
}

// The sales of the shift, the chosen sale's products and payments.
void AbaMovimentosTurno::montarGrades()
{
    Tfrmresumocaixa& tela = tela_;
    using namespace componentes;
    DBGridcupom = grade(this, "DBGridcupom");
    DBGridprodcupom = grade(this, "DBGridprodcupom");
    dbgridpgto = grade(this, "dbgridpgto");
    edtqtdevendas = total(this, "edtqtdevendas", 70);

    DataSet& cupom = tblcupomRelatorios();
    // The master link is made once, here. listar() counts on it when it reopens the sales table
    // and then the details.
    itens_->SetMaster(&cupom, QStringLiteral("numero"));
    pagamentos_->SetMaster(&cupom, QStringLiteral("numero"));

    vendas_ = new GradeColunas(&cupom,
                               {{"numero", "Número"},
                                {"data", "Data"},
                                {"hora", "Hora"},
                                {"codigo", "Cód.Cli."},
                                {"produtos", "Vl.Prod. R$"},
                                {"desconto", "Descontos R$"},
                                {"encargos", "Encargos R$"},
                                {"arredondamento", "Arredondamento R$"},
                                {"total", "Total R$"},
                                {"terminal", "Computador"},
                                {"nfce_numero", "NFCe Nr."},
                                {"percentual_descontos_arredonda", "Descontos %"},
                                {"codigo_func", "Vendedor"},
                                {"nome_func", "Nome do Vendedor"},
                                {"nome", "Nome do Cliente"}},
                               this);
    // A sale with its NFC-e in navy bold.
    const auto temNfce = [](DataSet& d, int linha) {
        // FindField() gives null when the column is absent, and the sale then counts as having no
        // NFC-e. The value is read by row and column index, since the grid asks about rows other
        // than the current one.
        const Field* f = d.FindField(QStringLiteral("tem_nfce"));
        return f && d.ValueAt(linha, d.FieldNames().indexOf(f->FieldName())).toBool();
    };
    vendas_->negrito = temNfce;
    // The predicate is captured by value because this function stores the lambda in the model and
    // returns; a reference to the local would dangle at the first repaint.
    vendas_->corDaFonte = [temNfce](DataSet& d, int linha) -> std::optional<QColor> {
        if (temNfce(d, linha))
            return QColor(Qt::darkBlue);
        return std::nullopt;
    };
    tela.LigarLayout(*DBGridcupom, *vendas_, QStringLiteral("dbgridcupomresumo.cnf"));
    vendas_->mostraEm(*DBGridcupom);

    auto* itens = new GradeColunas(itens_, colunasVendas::itens(), this);
    // An item whose product is marked deleted, in red.
    itens->corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        // Without an `apagado` column the index is -1 and the row keeps its normal colour.
        const int c = d.FieldNames().indexOf(QStringLiteral("apagado"));
        if (c >= 0 && d.ValueAt(linha, c).toBool())
            return QColor(Qt::red);
        return std::nullopt;
    };
    tela.LigarLayout(*DBGridprodcupom, *itens, QStringLiteral("dbgridprodcupomresumo.cnf"),
                     [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); });
    itens->mostraEm(*DBGridprodcupom);
    auto* pgto = new GradeColunas(
        pagamentos_, {{"forma", "Forma"}, {"valor", "Valor R$"}, {"dup", "Doc."}, {"venc", "Vencimento"}}, this);
    pgto->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Forma", 160); };
    pgto->mostraEm(*dbgridpgto);
    // The event filter on these grids is what brings their keys to tecla(); a grid left out of
    // this list would lose its shortcuts.
    for (QTableView* g : {DBGridcupom, DBGridprodcupom, dbgridpgto}) {
        tela.LigarGrade(g);
        g->installEventFilter(this);
    }
    connect(DBGridcupom, &QTableView::doubleClicked, this, &AbaMovimentosTurno::verReceita);
}

// The buttons for the chosen sale, in two rows.
QGridLayout* AbaMovimentosTurno::montarBotoes()
{
    using namespace componentes;
    btverreceita = botao(this, "btverreceita", QStringLiteral("ENTER - Ver receita"));
    btcomprovante = botao(this, "btcomprovante", QStringLiteral("F5 - Comprovante"));
    btexportar = botao(this, "btexportarvendas", QStringLiteral("F2 - Exportar"));
    btestornar = botao(this, "btestornar", QStringLiteral("F6 - Estornar / Cancelar"));
    btemitirnfce = botao(this, "btemitirnfce", QStringLiteral("Emitir NFCe"));
    btemitirnfe = botao(this, "btemitirnfe", QStringLiteral("Emitir NFe"));
    btrefazervenda = botao(this, "btrefazervenda", QStringLiteral("Refazer a venda"));
    btresetarnfce = botao(this, "btresetarnfce", QStringLiteral("Resetar a NFCe"));
    btvoltar = botao(this, "btvoltarmovimentos", QStringLiteral("ESC - Voltar"));
    connect(btverreceita, &QPushButton::clicked, this, &AbaMovimentosTurno::verReceita);
    // The voucher button opens the same sale viewer as "Ver receita".
    connect(btcomprovante, &QPushButton::clicked, this, &AbaMovimentosTurno::verReceita);
    connect(btexportar, &QPushButton::clicked, this, &AbaMovimentosTurno::exportar);
    connect(btestornar, &QPushButton::clicked, this, &AbaMovimentosTurno::estornar);
    // The lambda drops the checked flag that clicked() sends. No sale number is handed over here.
    connect(btemitirnfce, &QPushButton::clicked, this, [] { EmitirNFCeDaVendaGravada(); });
    connect(btemitirnfe, &QPushButton::clicked, this, [] { EmitirNFeDaVendaGravada(); });
    connect(btrefazervenda, &QPushButton::clicked, this, &AbaMovimentosTurno::refazerVenda);
    connect(btresetarnfce, &QPushButton::clicked, this, [] { ResetarNFCeDaVendaGravada(); });
    connect(btvoltar, &QPushButton::clicked, &tela_, &Tfrmresumocaixa::Fechar);

    auto* botoes = new QGridLayout;
    QPushButton* const ordem[] = {btverreceita, btcomprovante,  btexportar,    btestornar, btemitirnfce,
                                  btemitirnfe,  btrefazervenda, btresetarnfce, btvoltar};
    // Five buttons to a row: index 4 (btemitirnfce) lands in row 0, column 4, and index 5
    // (btemitirnfe) in row 1, column 0. The limit 9 must be kept equal to the length of `ordem`.
    for (int i = 0; i < 9; ++i)
        botoes->addWidget(ordem[i], i / 5, i % 5);
    return botoes;
}

void AbaMovimentosTurno::mostrar()
{
    // Followed first, so that numero_do_turno is read after the screen has taken up the selected
    // shift.
    tela_.SeguirTurnoSelecionado();
    listar(tela_.numero_do_turno);
}

void AbaMovimentosTurno::listar(int turno)
{
    DataSet& cupom = tblcupomRelatorios();
    // Closed before its table and filter change. Both are set again on each call, so the listing
    // does not depend on how the table was last used; the shift number goes in as a parameter, not
    // as text.
    cupom.Close();
    cupom.SetTableName(QStringLiteral("cupom"));
    cupom.SetFilter(QStringLiteral("venda_estornada<>true and turno_numero=?"), {turno});
    cupom.SetFiltered(true);
    componentes::abrirComExibicao(cupom, QStringLiteral("cupom"));
    // The details are opened after their master, so there is already a current sale for them to
    // follow. Their table names, cupom1 and cupom2, also serve as display names.
    for (DataSet* d : {itens_, pagamentos_})
        componentes::abrirComExibicao(*d, d->TableName());
    edtqtdevendas->setText(QString::number(cupom.RecordCount()));
}

void AbaMovimentosTurno::verReceita()
{
    DataSet& cupom = tblcupomRelatorios();
    // A closed or empty table has no current sale to read, so Enter or a double-click does nothing
    // then.
    if (cupom.Active() && !cupom.IsEmpty())
        AbrirVendaGravada(cupom.FieldByName(QStringLiteral("numero")).AsString());
}

void AbaMovimentosTurno::exportar()
{
    GravaLogDiario(QStringLiteral("EXPORTAR VENDAS DO TURNO PARA CSV"));
    tela_.Exportar(*DBGridcupom);
}

void AbaMovimentosTurno::refazerVenda()
{
    // When the sale is not taken back, this screen stays open and unchanged.
    if (!RefazerVendaGravada())
        return;
    // Set before Fechar(), so that whatever closing sets off already finds the flag.
    tela_.voltar_automatico = true;
    tela_.Fechar();
}

void AbaMovimentosTurno::estornar()
{
    // The list is not reopened here; after a successful reversal the count is taken again from the
    // table as it then stands. The button and F6 both pass false.
    if (EstornarVendaGravada(false))
        edtqtdevendas->setText(QString::number(tblcupomRelatorios().RecordCount()));
}

// Returning true tells eventFilter() to swallow the key. The products grid has no keys of its own
// here, and F9 counts in the payments grid alone, where it acts on the `pagamentos_` set.
bool AbaMovimentosTurno::tecla(QTableView* grade, int key)
{
    if (grade == DBGridcupom) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: verReceita(); return true;
        case Qt::Key_F2: exportar(); return true;
        case Qt::Key_F6: estornar(); return true;
        case Qt::Key_F7: refazerVenda(); return true;
        default: return false;
        }
    }
    if (grade == dbgridpgto && key == Qt::Key_F9) {
        TrocarFormaDoPagamento(*pagamentos_);
        return true;
    }
    return false;
}

bool AbaMovimentosTurno::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the key before the grid does, so returning true keeps Enter or F2 from also
    // triggering the grid's own handling. Other events and keys go on as usual.
    if (event->type() == QEvent::KeyPress)
        if (auto* g = qobject_cast<QTableView*>(watched))
            if (tecla(g, static_cast<QKeyEvent*>(event)->key()))
                return true;
    return QWidget::eventFilter(watched, event);
}

void AbaMovimentosTurno::fecharDetalhes()
{
    // Closes the details alone; the sales table is left as it is.
    itens_->Close();
    pagamentos_->Close();
}

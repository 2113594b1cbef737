/*
 * Suggests what to buy from the movement of a period, optionally for some product groups and for a
 * number of days ahead. The filter fields are gathered into a FiltroSugestao,
 * ProcessarSugestaoCompra works from dbdados into the table comprar of dblocal, and the grid then
 * shows that table through comprar_. Groups pass from edtlinha to edtgrupos, one per line, and
 * that text is the only list of groups kept. Showing the tab resets the whole filter and closes
 * the last result.
 */
#include "cash/ui/AbaComprar.h"

#include "cash/SugestaoCompra.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/kit/Fields.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

AbaComprar::AbaComprar(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), comprar_(new DataSet(QStringLiteral("tblcomprar"), this))
{
    setObjectName(QStringLiteral("tbcomprar"));
    comprar_->SetDatabase(&dm().dblocal);
    // The order is stated because SQL promises none without it; the rows follow the hidden key
    // column, not a column of the grid.
    comprar_->SetSQL(QStringLiteral("select * from comprar order by ") + QLatin1String(HiddenKeyColumn));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    montarFiltro(*l);
    l->addWidget(montarGrade(), 1);
    // Must come last: it writes to the fields that montarFiltro creates.
    mostrar();
}

// The period, the groups and the days ahead, with the tab's buttons.
void AbaComprar::montarFiltro(QVBoxLayout& l)
{
    using namespace componentes;
    Tfrmresumocaixa& tela = tela_;
    edtdti_comprar = ui::dateField(this, "edtdti_comprar");
    edtdtf_comprar = ui::dateField(this, "edtdtf_comprar");
    auto* btdatas = botao(this, "btbuscadatascomprar", QStringLiteral("..."));
    btdatas->setFixedWidth(30);
    edtlinha = new QLineEdit(this);
    edtlinha->setObjectName(QStringLiteral("edtlinha"));
    edtlinha->setMaxLength(20);
    auto* btbuscalinha = botao(this, "btbuscalinha", QStringLiteral("..."));
    btbuscalinha->setFixedWidth(30);
    auto* btnovogrupo = botao(this, "btnovogrupo", QStringLiteral("Adicionar"));
    auto* btlimpagrupo = botao(this, "btlimpagrupo", QStringLiteral("Limpar"));
    edtgrupos = new QPlainTextEdit(this);
    edtgrupos->setObjectName(QStringLiteral("edtgrupos"));
    edtgrupos->setFixedHeight(64);
    // Tab moves to the next field; otherwise it would put a tab character into the text, and so
    // into a group name.
    edtgrupos->setTabChangesFocus(true);
    edtqtde_dias = new QLineEdit(this);
    edtqtde_dias->setObjectName(QStringLiteral("edtqtde_dias"));
    edtqtde_dias->setMaxLength(3);
    edtqtde_dias->setFixedWidth(50);
    // Accepts up to three digits, hence 0 to 999, and also an empty field, which processar reads
    // as 0.
    edtqtde_dias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    btprocessar_comprar = botao(this, "btprocessar_comprar", QStringLiteral("Processar relatório"));
    auto* btexportar = botao(this, "btexportacomprar", QStringLiteral("F2 - Exportar"));
    barra_relatorio_comprar = new QProgressBar(this);
    barra_relatorio_comprar->setObjectName(QStringLiteral("barra_relatorio_comprar"));
    for (QLineEdit* e : {edtdti_comprar, edtdtf_comprar, edtlinha, edtqtde_dias})
        tela.LigarCampo(e);
    edtlinha->installEventFilter(this);
    connect(btdatas, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdti_comprar, edtdtf_comprar); });
    connect(btbuscalinha, &QPushButton::clicked, this, &AbaComprar::buscarLinha);
    connect(btnovogrupo, &QPushButton::clicked, this, &AbaComprar::adicionar);
    connect(btlimpagrupo, &QPushButton::clicked, edtgrupos, &QPlainTextEdit::clear);
    connect(btprocessar_comprar, &QPushButton::clicked, this, &AbaComprar::processar);
    // The grid does not exist yet at this point. The pointer is read from the object when the
    // button is clicked, after montarGrade has set it.
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGridcomprar); });

    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(rotulado(this, QStringLiteral("Data início"), edtdti_comprar));
    linha1->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtf_comprar));
    linha1->addWidget(btdatas, 0, Qt::AlignBottom);
    linha1->addWidget(rotulado(this, QStringLiteral("Grupo"), edtlinha));
    linha1->addWidget(btbuscalinha, 0, Qt::AlignBottom);
    linha1->addWidget(btnovogrupo, 0, Qt::AlignBottom);
    linha1->addWidget(btlimpagrupo, 0, Qt::AlignBottom);
    linha1->addWidget(rotulado(this, QStringLiteral("Grupos"), edtgrupos), 1);
    auto* dias = new QHBoxLayout;
    dias->addWidget(new QLabel(QStringLiteral("Compras para"), this));
    dias->addWidget(edtqtde_dias);
    dias->addWidget(new QLabel(QStringLiteral("dias"), this));
    dias->addWidget(btprocessar_comprar);
    dias->addWidget(barra_relatorio_comprar, 1);
    dias->addWidget(btexportar);
    l.addLayout(linha1);
    l.addLayout(dias);
}

// The suggestion, product by product.
QTableView* AbaComprar::montarGrade()
{
    Tfrmresumocaixa& tela = tela_;
    DBGridcomprar = componentes::grade(this, "DBGridcomprar");
    auto* colunas = new GradeColunas(comprar_,
                                     {{"codigo", "Código"},
                                      {"ref", "Referência"},
                                      {"descricao", "Descrição do Produto"},
                                      {"un", "UN"},
                                      {"barra", "Cod.Barras"},
                                      {"qtde", "Estoque"},
                                      {"custo", "Custo Cadastro R$"},
                                      {"venda", "Preço R$"},
                                      {"custo_medio", "Custo médio R$"},
                                      {"qtde_movimentos_de_compras", "Doc.Compras"},
                                      {"qtde_movimentos_de_venda", "Doc.Vendas "},
                                      {"qtde_transferencias", "Tot.Transferências"},
                                      {"qtde_compras", "Qtde comprada"},
                                      {"qtde_vendas", "Qtde Vendida"},
                                      {"qtde_dias_do_periodo", "Período de Dias "},
                                      {"media_venda_diaria", "Qtde Venda diária"},
                                      {"media_compra_diaria", "Qtde.Compra Diária"},
                                      {"compras_para_qtde_dias", "Autonomia de :"},
                                      {"sugestao_de_qtde_comprar", "Sugestão de Compra"},
                                      {"grupo", "Grupo"},
                                      {"vl_total_compras", "Total Compras R$"},
                                      {"vl_total_vendas", "Total de Vendas R$"},
                                      {"dt_ultima_compra", "Data Últ.Compra"},
                                      {"custo_unit_compra", "Custo Ult.Compra R$"},
                                      {"qtde_comprada", "Qtde.Ult.Compra"},
                                      {"fornecedor", "Nome do Fornecedor"}},
                                     this);
    colunas->corDaFonte = componentes::apagadoEmVermelho;
    tela.LigarLayout(*DBGridcomprar, *colunas, QStringLiteral("dbgridcomprar.cnf"),
                     [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 240); });
    colunas->mostraEm(*DBGridcomprar);
    tela.LigarGrade(DBGridcomprar);
    DBGridcomprar->installEventFilter(this);
    return DBGridcomprar;
}

// Also run by the constructor for the starting state. Clearing edtlinha matters as much as
// clearing the list, since processar adds whatever is left in that field.
void AbaComprar::mostrar()
{
    comprar_->Close();
    edtqtde_dias->setText(QStringLiteral("30"));
    edtgrupos->clear();
    edtdti_comprar->clear();
    edtdtf_comprar->clear();
    edtlinha->clear();
}

// Moves the typed group to the list. An empty field counts as success and changes nothing; a
// repeated group stays in the field, so the user can correct it.
bool AbaComprar::adicionar()
{
    if (edtlinha->text().isEmpty())
        return true;
    // Splitting an empty text would give a list with one empty entry, so an empty box is turned
    // into an empty list instead.
    const QStringList lista =
        edtgrupos->toPlainText().isEmpty() ? QStringList() : edtgrupos->toPlainText().split(QLatin1Char('\n'));
    if (GrupoJaAdicionado(lista, edtlinha->text())) {
        QApplication::beep();
        MostraAlerta(QStringLiteral("O grupo digitado já foi adicionado !"), 0);
        return false;
    }
    // Each append starts a new line except in an empty box: adding A and then B gives "A\nB",
    // which splits back into exactly two groups.
    edtgrupos->appendPlainText(edtlinha->text());
    edtlinha->clear();
    return true;
}

// The field takes whatever the picker leaves in linha, which starts empty, so a picker that
// returns nothing clears it. The group joins the list only through adicionar.
void AbaComprar::buscarLinha()
{
    QString linha;
    BuscarLinha(linha);
    edtlinha->setText(linha);
}

void AbaComprar::processar()
{
    // A group typed but not yet added still counts for this run. The result is not checked: for a
    // repeated group the notice appears and the run goes on, as the list already holds it.
    adicionar();
    // Showing the tab leaves both dates empty, so they are corrected before being converted below.
    componentes::corrigirPeriodo(edtdti_comprar, edtdtf_comprar);
    FiltroSugestao f;
    f.inicio = TextoParaData(edtdti_comprar->text());
    f.fim = TextoParaData(edtdtf_comprar->text());
    // The box can also be edited by hand, so the groups are read from its text at each run. With
    // an empty box f.grupos keeps its initial value.
    if (!edtgrupos->toPlainText().isEmpty())
        f.grupos = edtgrupos->toPlainText().split(QLatin1Char('\n'));
    // An empty field gives 0, and "045" gives 45.
    f.dias = edtqtde_dias->text().toInt();
    f.hoje = Clock::today();

    // The grid is hidden and its data set closed while the table behind it is rewritten; both come
    // back once the run is over.
    DBGridcomprar->hide();
    comprar_->Close();
    {
        // The block sets how long emCurso lives: it is destroyed as soon as the processing ends,
        // before the result is opened, and also if the processing throws.
        const componentes::RelatorioEmCurso emCurso(btprocessar_comprar);
        ProcessarSugestaoCompra(dm().dbdados, dm().dblocal, f, componentes::progresso(barra_relatorio_comprar));
    }
    componentes::abrirComExibicao(*comprar_, QStringLiteral("comprar"));
    comprar_->First();
    DBGridcomprar->show();
    // F2 is only caught on the grid, so giving it the focus lets the user export straight after
    // the run.
    DBGridcomprar->setFocus();
}

void AbaComprar::fechar() { comprar_->Close(); }

bool AbaComprar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // ENTER in an empty field is not consumed here; it goes on to the field's normal handling
    // instead of being swallowed by an adicionar that would do nothing.
    if (watched == edtlinha && (key == Qt::Key_Return || key == Qt::Key_Enter) && !edtlinha->text().isEmpty()) {
        adicionar();
        return true;
    }
    if (watched == DBGridcomprar && key == Qt::Key_F2) {
        tela_.Exportar(*DBGridcomprar);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

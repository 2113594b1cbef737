#include "cash/ui/AbasTurno.h"

#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "cash/ui/uturno.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/uprinc.h"
#include "printing/ui/ResumoTurno.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

DataSet* consulta(QObject* dono, const char* nome, Database& db)
{
    auto* ds = new DataSet(QLatin1String(nome), dono);
    ds->SetDatabase(&db);
    return ds;
}

// Opens the query with the shift bound, with its display (LigaExibicao
// adds only what the data set lacks).
void abrir(DataSet& ds, int turno)
{
    ds.Close();
    ds.SetParam(QStringLiteral("turno"), turno);
    componentes::abrirComExibicao(ds, ds.Name());
}

int tecla(QEvent* event) { return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0; }

// The value as its money text reads back (the totals add what the grid shows).
double comoMostrado(double valor) { return TextoParaValor(FormataValor(valor)); }

} // namespace

// ---- "Lista por vendedor" ------------------------------------------------------

AbaVendedoresTurno::AbaVendedoresTurno(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), usuarios_(new DataSet(QStringLiteral("tblusuarios"), this)),
      vendas_(consulta(this, "qrresumovendasvendedor", dm().dbdados))
{
    setObjectName(QStringLiteral("tbvendedores"));
    using namespace componentes;
    usuarios_->SetDatabase(&dm().dbdados);
    usuarios_->SetTableName(QStringLiteral("usuarios"));
    // The product's texts are joined to its rows.
    vendas_->SetSQL(QStringLiteral(
        "select cupom1.codigo_func,cupom1.codigo,produtos.descricao,produtos.barra,produtos.ref,"
        "sum(cupom1.qtde) qtde,sum(cupom1.qtde*cupom1.custo) custo,"
        "sum((cupom1.valor_bruto_unitario-cupom1.valor_arredondamento_unitario-(cupom1.valor_bruto_unitario*"
        "(cupom1.desconto_percentual/100)))*cupom1.qtde) venda from cupom1 inner join cupom on "
        "cupom.numero=cupom1.numero left join produtos on produtos.codigo=cupom1.codigo where "
        "cupom.turno_numero=:turno and cupom.venda_estornada<>true group by cupom1.codigo_func,cupom1.codigo,"
        "produtos.descricao,produtos.barra,produtos.ref order by cupom1.codigo_func,cupom1.codigo"));
    vendas_->OnFilterRecord = [this](DataSet& d) {
        return vendedor_ < 0 || d.FieldByName(QStringLiteral("codigo_func")).AsInteger() == vendedor_;
    };

    pgcvendedores = new QTabWidget(this);
    pgcvendedores->setObjectName(QStringLiteral("pgcvendedores"));
    auto* paginaVendedores = new QWidget(pgcvendedores);
    paginaVendedores->setObjectName(QStringLiteral("tbvendedoreslista"));
    auto* paginaVendas = new QWidget(pgcvendedores);
    paginaVendas->setObjectName(QStringLiteral("tbvendasvendedor"));
    pgcvendedores->addTab(paginaVendedores, QStringLiteral("Vendedores"));
    pgcvendedores->addTab(paginaVendas, QStringLiteral("Vendas"));

    dbgridvendedores = grade(paginaVendedores, "dbgridvendedores");
    auto* usuarios = new GradeColunas(
        usuarios_, {{"codigo", "Código"}, {"nome", "Nome do Vendedor"}, {"cpf", "CPF"}, {"comissao", "Comissão %"}},
        this);
    usuarios->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Nome do Vendedor", 300); };
    usuarios->mostraEm(*dbgridvendedores);
    auto* lv = new QVBoxLayout(paginaVendedores);
    lv->addWidget(dbgridvendedores);
    auto* voltar = botao(paginaVendedores, "btvoltarvendedores", QStringLiteral("ESC - Voltar"));
    lv->addWidget(voltar, 0, Qt::AlignRight);
    connect(voltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    DBGridvendasvendedor = grade(paginaVendas, "DBGridvendasvendedor");
    auto* vendas = new GradeColunas(vendas_,
                                    {{"codigo", "Código"},
                                     {"descricao", "Descrição do produto"},
                                     {"barra", "Cod.Barras"},
                                     {"qtde", "Qtde"},
                                     {"custo", "Custo R$"},
                                     {"venda", "Venda R$"},
                                     {"lucro", "Lucro R$"},
                                     {"ref", "Referência"}},
                                    this);
    tela.LigarLayout(*DBGridvendasvendedor, *vendas, QStringLiteral("dbgridvendasvendedor.cnf"),
                     [](QTableView& g) { GradeColunas::largura(g, "Descrição do produto", 280); });
    vendas->mostraEm(*DBGridvendasvendedor);
    edttotalqtde = total(paginaVendas, "edttotalqtde");
    edttotalcusto = total(paginaVendas, "edttotalcusto");
    edttotalvenda = total(paginaVendas, "edttotalvenda");
    edttotallucro = total(paginaVendas, "edttotallucro");
    edtcomisao = total(paginaVendas, "edtcomisao");
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(rotulado(paginaVendas, QStringLiteral("Qtde"), edttotalqtde));
    totais->addWidget(rotulado(paginaVendas, QStringLiteral("Custo R$"), edttotalcusto));
    totais->addWidget(rotulado(paginaVendas, QStringLiteral("Venda R$"), edttotalvenda));
    totais->addWidget(rotulado(paginaVendas, QStringLiteral("Lucro R$"), edttotallucro));
    totais->addWidget(rotulado(paginaVendas, QStringLiteral("Comissão R$"), edtcomisao));
    auto* lp = new QVBoxLayout(paginaVendas);
    lp->addWidget(DBGridvendasvendedor);
    lp->addLayout(totais);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(pgcvendedores);

    for (QTableView* g : {dbgridvendedores, DBGridvendasvendedor}) {
        tela.LigarGrade(g);
        g->installEventFilter(this);
    }
    connect(dbgridvendedores, &QTableView::doubleClicked, this, &AbaVendedoresTurno::mostrarVendas);
}

void AbaVendedoresTurno::mostrar()
{
    if (tela_.numero_do_turno != Tfrmresumocaixa::TurnoDoTerminal())
        tela_.SeguirTurnoSelecionado();
    turno_ = tela_.numero_do_turno;
    vendedor_ = -1;
    abrir(*vendas_, turno_);
    mostrarVendedores();
}

void AbaVendedoresTurno::mostrarVendedores()
{
    pgcvendedores->setCurrentIndex(0);
    usuarios_->Close();
    usuarios_->SetFiltered(false);
    componentes::abrirComExibicao(*usuarios_, QStringLiteral("usuarios"));
    usuarios_->First();
    dbgridvendedores->setFocus();
}

void AbaVendedoresTurno::mostrarVendas()
{
    if (!usuarios_->Active() || usuarios_->IsEmpty())
        return;
    pgcvendedores->setCurrentIndex(1);
    vendedor_ = usuarios_->FieldByName(QStringLiteral("codigo")).AsInteger();
    abrir(*vendas_, turno_);
    double qtde = 0;
    Currency custo, venda, lucro;
    for (vendas_->First(); !vendas_->Eof(); vendas_->Next()) {
        const double c = vendas_->FieldByName(QStringLiteral("custo")).AsFloat();
        const double v = vendas_->FieldByName(QStringLiteral("venda")).AsFloat();
        qtde += comoMostrado(vendas_->FieldByName(QStringLiteral("qtde")).AsFloat());
        custo += Centavos(c);
        venda += Centavos(v);
        lucro += Centavos(v - c);
    }
    vendas_->First();
    edttotalqtde->setText(FormataValor(qtde).trimmed());
    edttotalcusto->setText(FormataValor(custo).trimmed());
    edttotalvenda->setText(FormataValor(venda).trimmed());
    edttotallucro->setText(FormataValor(lucro).trimmed());
    const double comissao = usuarios_->FieldByName(QStringLiteral("comissao")).AsFloat();
    edtcomisao->setText(FormataValor(Percentual(venda, comissao)).trimmed());
    DBGridvendasvendedor->setFocus();
}

bool AbaVendedoresTurno::eventFilter(QObject* watched, QEvent* event)
{
    const int key = tecla(event);
    if (watched == dbgridvendedores && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        mostrarVendas();
        return true;
    }
    if (watched == DBGridvendasvendedor && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        mostrarVendedores();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- "Relação de turnos" ---------------------------------------------------------

AbaTurnos::AbaTurnos(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), lancamentos_(consulta(this, "qrpdv1", dm().dbdados)),
      contagem_(new DataSet(QStringLiteral("tblpdv2"), this))
{
    setObjectName(QStringLiteral("tbturnos"));
    using namespace componentes;
    lancamentos_->SetSQL(QStringLiteral("select * from pdv1 where numero=:turno"));
    DataSet& pdv = tblpdvRelatorios();
    contagem_->SetDatabase(&dm().dbdados);
    contagem_->SetTableName(QStringLiteral("pdv2"));
    contagem_->SetMaster(&pdv, QStringLiteral("numero"));

    dbgridturnos = grade(this, "dbgridturnos");
    auto* turnos = new GradeColunas(&pdv,
                                    {{"numero", "Número"},
                                     {"data_abertura", "Dt.Abertura"},
                                     {"hora_abertura", "Hr.Abertura"},
                                     {"total", "Total R$"},
                                     {"data_fechamento", "Dt.Fechamento"},
                                     {"hora_fechamento", "Hora Fechamento"},
                                     {"nome_do_computador", "Computador"},
                                     {"codigo_func", "Operador"},
                                     {"nome_func", "Nome do Operador"}},
                                    this);
    turnos->mostraEm(*dbgridturnos);

    pgcdetalhesturno = new QTabWidget(this);
    pgcdetalhesturno->setObjectName(QStringLiteral("pgcdetalhesturno"));
    dbgridvalores = grade(pgcdetalhesturno, "dbgridvalores");
    dbgridcontagem = grade(pgcdetalhesturno, "dbgridcontagem");
    pgcdetalhesturno->addTab(dbgridvalores, QStringLiteral("Valores registrados"));
    pgcdetalhesturno->addTab(dbgridcontagem, QStringLiteral("Contagem de valores"));
    auto* valores = new GradeColunas(lancamentos_,
                                     {{"data", "Data"},
                                      {"hora", "Hora"},
                                      {"forma_pagamernto", "Forma de Pgto"},
                                      {"valor_entrada", "Entrada R$"},
                                      {"valor_saida", "Saída R$"},
                                      {"des_tipo_lcto", "Tipo de Lançamento"}},
                                     this);
    valores->mostraEm(*dbgridvalores);
    auto* contagem = new GradeColunas(contagem_,
                                      {{"forma", "Forma de Pagamento / Moeda"},
                                       {"valor_contado", "Contagem R$"},
                                       {"valor_lancado", "Lançamentos R$"},
                                       {"diferenca", "Diferença R$"}},
                                      this);
    contagem->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Forma de Pagamento / Moeda", 220); };
    contagem->mostraEm(*dbgridcontagem);

    btabrir = botao(this, "btabrirturno", QStringLiteral("ENTER - Abrir"));
    btimprimir = botao(this, "btimprimirresumo", QStringLiteral("F5 - Imprimir resumo"));
    btexportar = botao(this, "btexportarturnos", QStringLiteral("F2 - Exportar"));
    auto* voltar = botao(this, "btvoltarturnos", QStringLiteral("ESC - Voltar"));
    connect(btabrir, &QPushButton::clicked, this, &AbaTurnos::abrirTurno);
    connect(btimprimir, &QPushButton::clicked, this, &AbaTurnos::imprimirResumo);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridturnos); });
    connect(voltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);
    connect(dbgridturnos, &QTableView::doubleClicked, this, &AbaTurnos::abrirTurno);
    // "Valores registrados" follows the selected shift.
    connect(&pdv, &DataSet::scrolled, this, [this] { seguirSelecao(); });
    connect(&pdv, &DataSet::rowsReset, this, [this] { seguirSelecao(); });
    for (QTableView* g : {dbgridturnos, dbgridvalores, dbgridcontagem})
        tela.LigarGrade(g);
    dbgridturnos->installEventFilter(this);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btabrir, btimprimir, btexportar, voltar})
        botoes->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(dbgridturnos, 5);
    l->addWidget(pgcdetalhesturno, 4);
    l->addLayout(botoes);
}

void AbaTurnos::mostrar()
{
    pgcdetalhesturno->setCurrentIndex(0);
    contagem_->Close();
    componentes::abrirComExibicao(*contagem_, QStringLiteral("pdv2"));
    componentes::abrirComExibicao(tblpdvRelatorios(), QStringLiteral("pdv"));
    seguirSelecao();
    dbgridturnos->setFocus();
}

void AbaTurnos::seguirSelecao()
{
    if (!tela_.entrou)
        return;
    abrir(*lancamentos_, tela_.TurnoSelecionado());
}

void AbaTurnos::abrirTurno()
{
    const int numero = tela_.TurnoSelecionado();
    if (numero == 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Operação impossível, turno não acessivel !"), 0);
        return;
    }
    if (!AcessoOuRecusa(500))
        return;
    bool encerrado = false;
    {
        Tfrmturno form(ModalDialogs::mainWindow());
        form.numero_do_turno = numero;
        ModalDialogs::exec(form, {form.windowTitle(), QString::number(numero)});
        encerrado = form.turno_encerrado;
    }
    // Opening it stored the shift's total.
    tblpdvRelatorios().Refresh();
    if (encerrado)
        EncerrarProgramaPelaJanela();
}

void AbaTurnos::imprimirResumo()
{
    const int numero = tela_.TurnoSelecionado();
    if (numero == 0)
        return;
    seguirSelecao();
    VisualizarResumoTurno(numero);
}

void AbaTurnos::fechar()
{
    lancamentos_->Close();
    contagem_->Close();
}

bool AbaTurnos::eventFilter(QObject* watched, QEvent* event)
{
    switch (tecla(event)) {
    case Qt::Key_Return:
    case Qt::Key_Enter: abrirTurno(); return true;
    case Qt::Key_F5: imprimirResumo(); return true;
    case Qt::Key_F2: tela_.Exportar(*dbgridturnos); return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

// ---- "Saída avulsa do estoque" ---------------------------------------------------------

AbaPerdasTurno::AbaPerdasTurno(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), perdas_(consulta(this, "qrperdas", dm().dbdados)),
      resumo_(consulta(this, "qrresumogrupoperda", dm().dbdados))
{
    setObjectName(QStringLiteral("tbperdasturno"));
    using namespace componentes;
    perdas_->SetSQL(QStringLiteral(
        "select perdas.*,produtos.ref,produtos.descricao descprod,produtos.un,produtos.barra,produtos.custo,"
        "produtos.venda,produtos.marca from perdas,produtos where produtos.codigo=perdas.codigo and "
        "perdas.turno=:turno"));
    resumo_->SetSQL(QStringLiteral(
        "select sum(perdas.qtde*produtos.custo) custo,sum(perdas.qtde*produtos.venda) venda,perdas.grupo from "
        "perdas,produtos where produtos.codigo=perdas.codigo and perdas.turno=:turno group by perdas.grupo "
        "order by perdas.grupo"));
    DBGridperdasturno = grade(this, "DBGridperdasturno");
    auto* perdas = new GradeColunas(perdas_,
                                    {{"grupo", "Tipo de Saida"},
                                     {"ref", "Referência"},
                                     {"descprod", "Descrição"},
                                     {"un", "UN"},
                                     {"qtde", "Qtde"},
                                     {"descricao", "Descrição"},
                                     {"dt_lcto", "Dt.Lcto"},
                                     {"hr_lcto", "Hr.Lcto."},
                                     {"barra", "Cod.Barras"},
                                     {"custo", "Custo R$"},
                                     {"venda", "Venda R$"},
                                     {"marca", "Marca / Fabrica"},
                                     {"data", "Data"},
                                     {"hora", "Hora"}},
                                    this);
    perdas->mostraEm(*DBGridperdasturno);
    DBGridresumoperdasturno = grade(this, "DBGridresumoperdasturno");
    auto* resumo =
        new GradeColunas(resumo_, {{"grupo", "Tipo de saída"}, {"custo", "Custo R$"}, {"venda", "Venda R$"}}, this);
    resumo->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Tipo de saída", 200); };
    resumo->mostraEm(*DBGridresumoperdasturno);
    btexportar = botao(this, "btexportarperdas", QStringLiteral("F2 - Exportar"));
    auto* voltar = botao(this, "btvoltarperdas", QStringLiteral("ESC - Voltar"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGridperdasturno); });
    connect(voltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);
    for (QTableView* g : {DBGridperdasturno, DBGridresumoperdasturno}) {
        tela.LigarGrade(g);
        g->installEventFilter(this);
    }

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(DBGridresumoperdasturno, 3);
    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btexportar);
    botoes->addWidget(voltar);
    baixo->addLayout(botoes, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(DBGridperdasturno, 3);
    l->addLayout(baixo, 1);
}

void AbaPerdasTurno::mostrar()
{
    const int turno = Tfrmresumocaixa::TurnoDoTerminal();
    abrir(*perdas_, turno);
    abrir(*resumo_, turno);
}

bool AbaPerdasTurno::eventFilter(QObject* watched, QEvent* event)
{
    if (tecla(event) == Qt::Key_F2) {
        tela_.Exportar(*qobject_cast<QTableView*>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- "Resumo de Tipos de Vendas" ----------------------------------------------------------

AbaTiposVendaTurno::AbaTiposVendaTurno(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), tipos_(consulta(this, "qrresumotipovenda", dm().dbdados))
{
    setObjectName(QStringLiteral("tbtiposvenda"));
    tipos_->SetSQL(QStringLiteral("select tipo_de_venda,sum(total) total,count(tipo_de_venda) qtde from cupom "
                                  "where turno_numero=:turno and venda_estornada<>true group by tipo_de_venda "
                                  "order by tipo_de_venda"));
    dbgridtipovenda = componentes::grade(this, "dbgridtipovenda");
    auto* tipos =
        new GradeColunas(tipos_, {{"desc_tipo", "Tipo de operação"}, {"qtde", "Qtde"}, {"total", "Total R$"}}, this);
    tipos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Tipo de operação", 260); };
    tipos->mostraEm(*dbgridtipovenda);
    tela.LigarGrade(dbgridtipovenda);
    auto* voltar = componentes::botao(this, "btvoltartipos", QStringLiteral("ESC - Voltar"));
    connect(voltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(dbgridtipovenda);
    l->addWidget(voltar, 0, Qt::AlignRight);
}

void AbaTiposVendaTurno::mostrar()
{
    abrir(*tipos_, Tfrmresumocaixa::TurnoDoTerminal());
    dbgridtipovenda->setFocus();
}

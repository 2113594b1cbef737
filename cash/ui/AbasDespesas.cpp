#include "cash/ui/AbasDespesas.h"

#include "cash/DespesasPeriodo.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/TabelasPeriodo.h"
#include "cash/ui/udespesa.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/GradeColunas.h"
#include "pos/Acesso.h"
#include "core/ui/kit/Fields.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The expense table filtered by `c`, with its display.
void abrirDespesas(const CondicaoSql& c)
{
    DataSet& t = tbldespesas();
    t.Close();
    t.SetFilter(c.sql, c.valores);
    t.SetFiltered(true);
    componentes::abrirComExibicao(t, QStringLiteral("despesas"));
}

GradeColunas* colunasDespesas(QObject* dono)
{
    return new GradeColunas(&tbldespesas(),
                            {{"numero", "Nro."},
                             {"data", "Data"},
                             {"hora", "Hora"},
                             {"documento", "Documento"},
                             {"valor", "Valor R$"},
                             {"descricao", "Descrição"},
                             {"grupo", "Grupo de Despesas"}},
                            dono);
}

void criarGrupos(DataSet& ds)
{
    tabelasPeriodo::criar(ds, {{"grupo", FieldType::String, 40}, {"total", FieldType::Float}},
                          {QStringLiteral("total")});
}

void preencherGrupos(DataSet& ds, const QList<GrupoDespesas>& grupos)
{
    tabelasPeriodo::esvaziar(ds);
    for (const GrupoDespesas& g : grupos)
        tabelasPeriodo::acrescentar(ds, {g.grupo, ColunaDaMoeda(g.total)});
    ds.First();
}

GradeColunas* colunasGrupos(DataSet* ds, QObject* dono)
{
    auto* g = new GradeColunas(ds, {{"grupo", "Descrição do grupo de despesas"}, {"total", "Total R$"}}, dono);
    g->aoTerColunas = [](QTableView& grade) { GradeColunas::largura(grade, "Descrição do grupo de despesas", 260); };
    return g;
}

bool teclaF2(QEvent* event)
{
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
}

} // namespace

// ---- "Despesas" of the shift -----------------------------------------------------

AbaDespesasTurno::AbaDespesasTurno(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), grupos_(new DataSet(QStringLiteral("qrresumodesp"), this))
{
    setObjectName(QStringLiteral("tbdespesasturno"));
    using namespace componentes;
    criarGrupos(*grupos_);
    dbgriddespesas = grade(this, "dbgriddespesas");
    auto* despesas = colunasDespesas(this);
    despesas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 280); };
    despesas->mostraEm(*dbgriddespesas);
    DBGrid8 = grade(this, "DBGrid8");
    colunasGrupos(grupos_, this)->mostraEm(*DBGrid8);
    edttotaldesp = total(this, "edttotaldesp");
    auto* btalterar = botao(this, "btalterardesp", QStringLiteral("ENTER - Alterar "));
    auto* btapagar = botao(this, "btapagardesp", QStringLiteral("DEL - Apagar"));
    auto* btexportar = botao(this, "btexportardesp", QStringLiteral("F2 - Exportar"));
    auto* btvoltar = botao(this, "btvoltardesp", QStringLiteral("ESC - Voltar"));
    connect(btalterar, &QPushButton::clicked, this, &AbaDespesasTurno::alterar);
    connect(btapagar, &QPushButton::clicked, this, &AbaDespesasTurno::apagar);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgriddespesas); });
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);
    for (QTableView* g : {dbgriddespesas, DBGrid8})
        tela.LigarGrade(g);
    dbgriddespesas->installEventFilter(this);

    auto* baixo = new QHBoxLayout;
    baixo->addWidget(DBGrid8, 3);
    auto* lado = new QVBoxLayout;
    lado->addWidget(rotulado(this, QStringLiteral("Total R$"), edttotaldesp));
    lado->addStretch();
    for (QPushButton* b : {btalterar, btapagar, btexportar, btvoltar})
        lado->addWidget(b);
    baixo->addLayout(lado, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(dbgriddespesas, 3);
    l->addLayout(baixo, 2);
}

void AbaDespesasTurno::mostrar()
{
    tela_.SeguirTurnoSelecionado();
    const int turno = tela_.numero_do_turno;
    const ResumoDespesas r = DespesasDoTurno(dm().dbdados, turno);
    // A shift without expenses has no total row.
    edttotaldesp->setText(r.total ? componentes::moeda(*r.total) : QString());
    abrirDespesas(CondicaoDespesasTurno(turno));
    preencherGrupos(*grupos_, r.grupos);
    dbgriddespesas->setFocus();
}

void AbaDespesasTurno::alterar()
{
    if (!AcessoOuRecusa(80))
        return;
    DataSet& t = tbldespesas();
    if (!t.Active() || t.IsEmpty()) {
        AlertaComBipe(QStringLiteral("Não tem ítem selecionado para alterar !"));
        return;
    }
    const QVariant numero = t.FieldByName(QStringLiteral("numero")).Value();
    if (EditarDespesa()) {
        mostrar();
        t.Locate(QStringLiteral("numero"), numero);
    }
}

void AbaDespesasTurno::apagar()
{
    if (!AcessoOuRecusa(70))
        return;
    DataSet& t = tbldespesas();
    if (!t.Active() || t.IsEmpty())
        return;
    if (!PerguntaComBipe(QStringLiteral("O registro selecionado será excluído ?!")))
        return;
    ApagarDespesa(dm().dbdados, t.FieldByName(QStringLiteral("numero")).AsInteger());
    mostrar();
}

bool AbaDespesasTurno::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: alterar(); return true;
        case Qt::Key_Delete: apagar(); return true;
        case Qt::Key_F2: tela_.Exportar(*dbgriddespesas); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- "Despesas" of a period ------------------------------------------------------

AbaDespesasPeriodo::AbaDespesasPeriodo(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), grupos_(new DataSet(QStringLiteral("qrresumodespgrupo"), this)),
      dias_(new DataSet(QStringLiteral("qrresumodespdia"), this))
{
    setObjectName(QStringLiteral("tbdespesas"));
    using namespace componentes;
    criarGrupos(*grupos_);
    tabelasPeriodo::criar(
        *dias_, {{"data", FieldType::Date}, {"dia_da_semana", FieldType::String, 20}, {"total", FieldType::Float}},
        {QStringLiteral("total")});

    edtdtidesp = ui::dateField(this, "edtdtidesp");
    edtdtfdesp = ui::dateField(this, "edtdtfdesp");
    edtdtidesp->setText(PrimeiroDiaDoMes());
    edtdtfdesp->setText(UltimoDiaDoMes());
    for (QLineEdit* e : {edtdtidesp, edtdtfdesp})
        tela.LigarCampo(e);
    camposPeriodo::ligarCorrecao(edtdtidesp, edtdtfdesp);
    auto* btperiodo = botao(this, "btperiododesp", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    connect(btperiodo, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdtidesp, edtdtfdesp); });
    auto* btprocessar = botao(this, "btprocessardesp", QStringLiteral("Processar relatório"));
    connect(btprocessar, &QPushButton::clicked, this, &AbaDespesasPeriodo::processar);
    auto* btvoltar = botao(this, "btvoltardespgeral", QStringLiteral("ESC - Voltar"));
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    pndesp = new QWidget(this);
    pndesp->setObjectName(QStringLiteral("pndesp"));
    pgcdesp = new QTabWidget(pndesp);
    pgcdesp->setObjectName(QStringLiteral("pgcdesp"));
    DBGriddespgeral = grade(this, "DBGriddespgeral");
    auto* despesas = colunasDespesas(this);
    despesas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 280); };
    despesas->mostraEm(*DBGriddespgeral);
    DBGridresumodespgrupo = grade(this, "DBGridresumodespgrupo");
    colunasGrupos(grupos_, this)->mostraEm(*DBGridresumodespgrupo);
    DBGridresumodespdia = grade(this, "DBGridresumodespdia");
    auto* dias =
        new GradeColunas(dias_, {{"data", "Data"}, {"dia_da_semana", "Dia da semana"}, {"total", "Valor R$"}}, this);
    dias->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Dia da semana", 160); };
    dias->mostraEm(*DBGridresumodespdia);
    const std::tuple<const char*, const char*, QTableView*, const char*> paginas[] = {
        {"tbanaliticadesp", "Relação analítica", DBGriddespgeral, "F2 - Exportar"},
        {"tbgrupodesp", "Resumo sintetizado por grupo", DBGridresumodespgrupo, "F2 - Exportar CSV( Excel)"},
        {"tbdiadesp", "Resumo sintetizado por dia", DBGridresumodespdia, "F2 - Exportar CSV( Excel)"}};
    for (const auto& [nome, titulo, g, exportar] : paginas) {
        auto* w = new QWidget(pgcdesp);
        w->setObjectName(QLatin1String(nome));
        g->setParent(w);
        auto* b = botao(w, "btexportar", QString::fromUtf8(exportar));
        b->setObjectName(QStringLiteral("btexportar_") + QLatin1String(nome));
        QTableView* grade = g;
        connect(b, &QPushButton::clicked, this, [this, grade] { tela_.Exportar(*grade); });
        auto* lw = new QHBoxLayout(w);
        lw->setContentsMargins(2, 2, 2, 2);
        lw->addWidget(g, 1);
        lw->addWidget(b, 0, Qt::AlignBottom);
        pgcdesp->addTab(w, QString::fromUtf8(titulo));
        tela.LigarGrade(g);
        g->installEventFilter(this);
    }
    edttotaldespgeral = total(pndesp, "edttotaldespgeral");

    auto* datas = new QHBoxLayout;
    datas->addWidget(rotulado(this, QStringLiteral("Data início"), edtdtidesp));
    datas->addWidget(rotulado(this, QStringLiteral("Data fim"), edtdtfdesp));
    datas->addWidget(btperiodo, 0, Qt::AlignBottom);
    datas->addWidget(btprocessar, 0, Qt::AlignBottom);
    datas->addStretch();
    auto* lp = new QVBoxLayout(pndesp);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(pgcdesp, 1);
    lp->addWidget(rotulado(pndesp, QStringLiteral("Total R$"), edttotaldespgeral), 0, Qt::AlignRight);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(datas);
    l->addWidget(pndesp, 1);
    l->addStretch(0);
    l->addWidget(btvoltar, 0, Qt::AlignRight);
    pndesp->hide();
}

void AbaDespesasPeriodo::processar()
{
    componentes::corrigirPeriodo(edtdtidesp, edtdtfdesp);
    const QDate inicio = TextoParaData(edtdtidesp->text());
    const QDate fim = TextoParaData(edtdtfdesp->text());
    const ResumoDespesas r = DespesasDoPeriodo(dm().dbdados, inicio, fim);
    abrirDespesas(CondicaoDespesasPeriodo(inicio, fim));
    edttotaldespgeral->setText(componentes::moeda(r.total.value_or(Currency())));
    preencherGrupos(*grupos_, r.grupos);
    tabelasPeriodo::esvaziar(*dias_);
    for (const DiaDespesas& d : r.dias)
        tabelasPeriodo::acrescentar(*dias_, {d.data, d.dia_da_semana, ColunaDaMoeda(d.total)});
    dias_->First();
    pndesp->show();
    pgcdesp->setCurrentIndex(0);
    DBGriddespgeral->setFocus();
}

bool AbaDespesasPeriodo::eventFilter(QObject* watched, QEvent* event)
{
    if (teclaF2(event))
        if (auto* g = qobject_cast<QTableView*>(watched)) {
            tela_.Exportar(*g);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

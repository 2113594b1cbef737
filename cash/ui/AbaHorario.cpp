#include "cash/ui/AbaHorario.h"

#include "cash/AnaliseHorario.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString moeda(double v) { return FormataValor(v).trimmed(); }

QLineEdit* codigo(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(80);
    return e;
}

QLineEdit* nome(QWidget* pai, const char* n)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(n));
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

void pagina(QTabWidget* pai, const char* nome, const QString& titulo, QTableView* grade, QPushButton* exportar)
{
    auto* w = new QWidget(pai);
    w->setObjectName(QString::fromLatin1(nome));
    grade->setParent(w);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(grade, 1);
    if (exportar) {
        exportar->setParent(w);
        l->addWidget(exportar, 0, Qt::AlignBottom);
    }
    pai->addTab(w, titulo);
}

} // namespace

AbaHorario::AbaHorario(Tfrmresumocaixa& tela, QWidget* parent) : QWidget(parent), tela_(tela)
{
    setObjectName(QStringLiteral("tbhorario"));
    using namespace componentes;
    AbaProdutosPeriodo& produtos = *tela.produtosPeriodo;

    // The filters.
    edtdtianalisehr = camposPeriodo::data(this, "edtdtianalisehr");
    edtdtfanalisehr = camposPeriodo::data(this, "edtdtfanalisehr");
    edtdtianalisehr->setText(PrimeiroDiaDoMes());
    edtdtfanalisehr->setText(UltimoDiaDoMes());
    auto* btperiodo = botao(this, "SpeedButton3", QStringLiteral("..."));
    edtcodclienteanalisehr = codigo(this, "edtcodclienteanalisehr");
    edtnomeclienteanalisehr = nome(this, "edtnomeclienteanalisehr");
    auto* btcliente = botao(this, "SpeedButton4", QStringLiteral("..."));
    edtcodprodanalisehr = codigo(this, "edtcodprodanalisehr");
    edtdescprodanalisehr = nome(this, "edtdescprodanalisehr");
    auto* btproduto = botao(this, "SpeedButton5", QStringLiteral("..."));
    for (QPushButton* b : {btperiodo, btcliente, btproduto})
        b->setFixedWidth(30);
    for (QLineEdit* e : {edtdtianalisehr, edtdtfanalisehr, edtcodclienteanalisehr, edtcodprodanalisehr})
        tela.LigarCampo(e);
    camposPeriodo::ligarCorrecao(edtdtianalisehr, edtdtfanalisehr);
    for (QLineEdit* e : {edtcodclienteanalisehr, edtcodprodanalisehr}) {
        e->installEventFilter(this);
        camposPeriodo::semTeclasEspeciais(e);
    }
    connect(btperiodo, &QPushButton::clicked, this,
            [this] { tela_.EscolherPeriodo(edtdtianalisehr, edtdtfanalisehr); });
    connect(btcliente, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherCliente(edtcodclienteanalisehr, edtnomeclienteanalisehr); });
    connect(btproduto, &QPushButton::clicked, this,
            [this] { camposPeriodo::escolherProduto(edtcodprodanalisehr, edtdescprodanalisehr); });

    rgdiaanalisehr =
        new RadioGroup(QStringLiteral("Dia:"),
                       {QStringLiteral("Domingo"), QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
                        QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"), QStringLiteral("Sexta-Feira"),
                        QStringLiteral("Sábado"), QStringLiteral("Todos")},
                       this, 4);
    rgdiaanalisehr->setObjectName(QStringLiteral("rgdiaanalisehr"));
    rgdiaanalisehr->setItemIndex(7);
    QStringList horas;
    for (int h = 0; h < 24; ++h)
        horas << QStringLiteral("%1h").arg(h, 2, 10, QLatin1Char('0'));
    horas << QStringLiteral("Todos");
    rghoraanalisehr = new RadioGroup(QStringLiteral("Horário"), horas, this, 13);
    rghoraanalisehr->setObjectName(QStringLiteral("rghoraanalisehr"));
    rghoraanalisehr->setItemIndex(24);
    rgtipomovanalisehr = new RadioGroup(
        QStringLiteral("Tipo de movimento"),
        {QStringLiteral("Local"), QStringLiteral("Internet"), QStringLiteral("Tele"), QStringLiteral("Tudo")}, this, 4);
    rgtipomovanalisehr->setObjectName(QStringLiteral("rgtipomovanalisehr"));
    rgtipomovanalisehr->setItemIndex(3);
    btprocessaranalisehr = botao(this, "btprocessaranalisehr", QStringLiteral("Processar"));
    connect(btprocessaranalisehr, &QPushButton::clicked, this, &AbaHorario::processar);
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("barraanalisehr"));
    barra_->hide();

    edtcustoanalisehr = total(this, "edtcustoanalisehr");
    edtvendaanalisehr = total(this, "edtvendaanalisehr");
    edtlucroanalisehr = total(this, "edtlucroanalisehr");
    auto* btvoltar = botao(this, "BitBtn18", QStringLiteral("ESC - Voltar"));
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    // The results, over the products report's data sets.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* btexportar = botao(Panel2, "btexportaranalisehr", QStringLiteral("F2 - Exportar"));
    auto* btimprimir = botao(Panel2, "btimprimiranalisehr", QStringLiteral("F5 - Imprimir"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGrid12); });
    connect(btimprimir, &QPushButton::clicked, this, &AbaHorario::imprimir);
    DBGrid12 = grade(Panel2, "DBGrid12");
    auto* lista = new GradeColunas(&produtos.tblmovprod1(),
                                   {{"ref", "Referência"},
                                    {"barra", "Cod.Barras"},
                                    {"descricao", "Descrição"},
                                    {"un", "UN"},
                                    {"qtde", "Venda Qtde."},
                                    {"custo", "Custo R$"},
                                    {"valor", "Valor R$"},
                                    {"marca", "Marca / Fábricante"},
                                    {"ncm", "NCM"},
                                    {"codigo", "Código"},
                                    {"qtde_cupom", "Qtde.Mov."},
                                    {"codigo_vendedor", "Vendedor"},
                                    {"nome_vendedor", "Nome do Vendedor"},
                                    {"linha", "Grupo"},
                                    {"lucro", "Lucro R$"}},
                                   this);
    lista->corDaFonte = componentes::apagadoEmVermelho;
    lista->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); };
    lista->mostraEm(*DBGrid12);

    PageControl2 = new QTabWidget(Panel2);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    DBGrid13 = grade(this, "DBGrid13");
    auto* grupos = new GradeColunas(&produtos.qrresumolinhas(),
                                    {{"linha", "Grupo"},
                                     {"qtde", "Qtde."},
                                     {"custo", "Custo R$"},
                                     {"valor", "Venda R$"},
                                     {"qtde_cupom", "Qtd.Mov."},
                                     {"qtde_nfce", "Qt.NFCe."},
                                     {"vl_nfce", "Vl.NFCe R$"},
                                     {"qtde_orcamento", "Qtd.Orçam."},
                                     {"vl_orcamento", "Vl.Orçam.R$"}},
                                    this);
    grupos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Grupo", 180); };
    grupos->mostraEm(*DBGrid13);
    DBGrid14 = grade(this, "DBGrid14");
    auto* vendedores = new GradeColunas(&produtos.tbllistavendedor(),
                                        {{"codigo", "Código"},
                                         {"nome", "Nome do Vendedor"},
                                         {"comissao", "Comissão %"},
                                         {"vendas", "Vendas R$"},
                                         {"vl_comissao", "Comissão R$"}},
                                        this);
    vendedores->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Nome do Vendedor", 260); };
    vendedores->mostraEm(*DBGrid14);
    DBGrid15 = grade(this, "DBGrid15");
    (new GradeColunas(&produtos.tblresumoprodturno(),
                      {{"turno", "Turno Nr."},
                       {"data_abertura", "Dt,Abertura"},
                       {"hora_abertura", "Hr.Abertura"},
                       {"terminal", "Terminal"},
                       {"valor", "Valor R$"}},
                      this))
        ->mostraEm(*DBGrid15);
    DBGrid16 = grade(this, "DBGrid16");
    auto* tipos = new GradeColunas(&produtos.qrresumotipovenda(),
                                   {{"desc_tipo", "Tipo de operação"}, {"qtde", "Qtde"}, {"total", "Total R$"}}, this);
    tipos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Tipo de operação", 220); };
    tipos->mostraEm(*DBGrid16);
    DBGrid17 = grade(this, "DBGrid17");
    auto* embalagens = new GradeColunas(&produtos.qrresumovendaporembalagens(),
                                        {{"ref", "Referência"},
                                         {"descricao", "Descrição"},
                                         {"un", "UN"},
                                         {"qtde", "Qtde"},
                                         {"custo", "Custo R$"},
                                         {"margem", "Margem %"},
                                         {"venda", "Venda R$"},
                                         {"lucro", "Lucro R$"},
                                         {"lucratividade", "Lucratividade %"}},
                                        this);
    embalagens->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 240); };
    embalagens->mostraEm(*DBGrid17);

    auto* exportarGrupos = botao(this, "btexportargruposhr", QStringLiteral("Exportar"));
    auto* exportarVendedores = botao(this, "btexportarvendedoreshr", QStringLiteral("Exportar"));
    auto* exportarEmbalagens = botao(this, "btexportarembalagenshr", QStringLiteral("Exportar"));
    connect(exportarGrupos, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGrid13); });
    connect(exportarVendedores, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGrid14); });
    connect(exportarEmbalagens, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGrid17); });
    pagina(PageControl2, "tbgruposhr", QStringLiteral("Resumo por grupos"), DBGrid13, exportarGrupos);
    pagina(PageControl2, "tbvendedoreshr", QStringLiteral("Resumo de movimento por vendedor"), DBGrid14,
           exportarVendedores);
    pagina(PageControl2, "tbturnoshr", QStringLiteral("Turnos"), DBGrid15, nullptr);
    pagina(PageControl2, "tbtiposhr", QStringLiteral("Resumo de tipos de venda"), DBGrid16, nullptr);
    pagina(PageControl2, "tbembalagemhr", QStringLiteral("Resumo por embalagem"), DBGrid17, exportarEmbalagens);

    for (QTableView* g : {DBGrid12, DBGrid13, DBGrid14, DBGrid15, DBGrid16})
        tela.LigarGrade(g);
    for (QTableView* g : {DBGrid12, DBGrid13, DBGrid14, DBGrid15, DBGrid16, DBGrid17})
        g->installEventFilter(this);
    // The drill-downs of the products report: it runs again with its own
    // filters and these grids show its result.
    for (QTableView* g : {DBGrid13, DBGrid15, DBGrid16})
        connect(g, &QTableView::doubleClicked, &produtos, &AbaProdutosPeriodo::detalharGrupo);
    connect(DBGrid14, &QTableView::doubleClicked, &produtos, &AbaProdutosPeriodo::detalharVendedor);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(this, QStringLiteral("Data início"), edtdtianalisehr));
    filtros->addWidget(rotulado(this, QStringLiteral("Data Fim"), edtdtfanalisehr));
    filtros->addWidget(btperiodo, 0, Qt::AlignBottom);
    filtros->addSpacing(8);
    filtros->addWidget(rotulado(this, QStringLiteral("Cliente"), edtcodclienteanalisehr));
    filtros->addWidget(edtnomeclienteanalisehr, 2, Qt::AlignBottom);
    filtros->addWidget(btcliente, 0, Qt::AlignBottom);
    filtros->addSpacing(8);
    filtros->addWidget(rotulado(this, QStringLiteral("Produto"), edtcodprodanalisehr));
    filtros->addWidget(edtdescprodanalisehr, 2, Qt::AlignBottom);
    filtros->addWidget(btproduto, 0, Qt::AlignBottom);
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(rgdiaanalisehr, 3);
    escolhas->addWidget(rghoraanalisehr, 7);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(rgtipomovanalisehr, 1);
    tipo->addWidget(btprocessaranalisehr, 0, Qt::AlignBottom);
    tipo->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btexportar);
    botoes->addWidget(btimprimir);
    botoes->addStretch();
    auto* lp = new QVBoxLayout(Panel2);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addLayout(botoes);
    lp->addWidget(DBGrid12, 3);
    lp->addWidget(PageControl2, 2);
    auto* totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(rotulado(this, QStringLiteral("Custo R$"), edtcustoanalisehr));
    totais->addWidget(rotulado(this, QStringLiteral("Valor de venda R$"), edtvendaanalisehr));
    totais->addWidget(rotulado(this, QStringLiteral("Lucro bruto R$"), edtlucroanalisehr));
    totais->addWidget(btvoltar, 0, Qt::AlignBottom);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(filtros);
    l->addLayout(escolhas);
    l->addLayout(tipo);
    l->addWidget(barra_);
    l->addWidget(Panel2, 1);
    l->addStretch(0);
    l->addLayout(totais);
    Panel2->hide();
}

void AbaHorario::processar()
{
    componentes::corrigirPeriodo(edtdtianalisehr, edtdtfanalisehr);
    FiltroHorario f;
    FiltroProdutos& p = f.produtos;
    p.inicio = TextoParaData(edtdtianalisehr->text());
    p.fim = TextoParaData(edtdtfanalisehr->text());
    p.tipo = static_cast<TipoMovimento>(std::clamp(rgtipomovanalisehr->itemIndex(), 0, 3));
    bool recusado = false;
    p.cliente = camposPeriodo::codigo(edtcodclienteanalisehr, &recusado);
    if (recusado)
        return;
    p.produto = camposPeriodo::codigo(edtcodprodanalisehr, &recusado);
    if (recusado)
        return;
    // The drill-downs of the products report narrow this tab too.
    p.grupo = tela_.grupo;
    if (!tela_.vendedor.isEmpty())
        p.vendedor = tela_.vendedor.toInt();
    // "Domingo" is the first item and the seventh ISO day.
    if (const int dia = rgdiaanalisehr->itemIndex(); dia >= 0 && dia < 7)
        f.diaDaSemana = dia == 0 ? 7 : dia;
    if (const int hora = rghoraanalisehr->itemIndex(); hora >= 0 && hora < 24)
        f.hora = hora;

    QProgressBar* barra = barra_;
    btprocessaranalisehr->setEnabled(false);
    barra->setValue(0);
    barra->show();
    ProdutosPeriodo r;
    try {
        r = ProcessarAnaliseHorario(dm().dbdados, dm().dblocal, f, [barra](int feitas, int total) {
            barra->setMaximum(total);
            barra->setValue(feitas);
            if (feitas % 200 == 0 || feitas == total)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        barra->hide();
        btprocessaranalisehr->setEnabled(true);
        throw;
    }
    barra->hide();
    btprocessaranalisehr->setEnabled(true);
    tela_.produtosPeriodo->carregar(r);
    edtcustoanalisehr->setText(moeda(r.custo));
    edtvendaanalisehr->setText(moeda(r.valor));
    edtlucroanalisehr->setText(
        moeda(TextoParaValor(edtvendaanalisehr->text()) - TextoParaValor(edtcustoanalisehr->text())));
    Panel2->show();
    DBGrid12->setFocus();
}

RelatorioLista AbaHorario::relatorio() const
{
    return tela_.produtosPeriodo->relatorio({edtdtianalisehr->text(), edtdtfanalisehr->text(),
                                             edtcustoanalisehr->text(), edtvendaanalisehr->text(),
                                             edtlucroanalisehr->text()});
}

void AbaHorario::imprimir() { VisualizarRelatorioLista(relatorio()); }

bool AbaHorario::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == edtcodclienteanalisehr && enter) {
        camposPeriodo::buscarCliente(edtcodclienteanalisehr, edtnomeclienteanalisehr);
        return true;
    }
    if (watched == edtcodprodanalisehr && enter) {
        camposPeriodo::escolherProduto(edtcodprodanalisehr, edtdescprodanalisehr);
        return true;
    }
    if (watched == DBGrid17 && key == Qt::Key_Escape) {
        tela_.Fechar();
        return true;
    }
    if (key == Qt::Key_F2)
        if (auto* g = qobject_cast<QTableView*>(watched)) {
            tela_.Exportar(*g);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}

#include "cash/ui/AbaSintetico.h"

#include "cash/SinteticoProdutos.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/kit/Fields.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

QString AbaSintetico::OrdemDoItem(int item)
{
    // The captions' directions: "Mais", "Maior" largest first; "Menos",
    // "Menor" smallest first; reference and description from A.
    static const char* const ordens[] = {
        "qtde desc,codigo", "venda desc,codigo", "lucro desc,codigo", "coalesce(margeml,0) desc,codigo",
        "qtde,codigo",      "venda,codigo",      "lucro,codigo",      "coalesce(margeml,0),codigo",
        "ref,codigo",       "descricao,codigo"};
    return QString::fromLatin1(ordens[std::clamp(item, 0, 9)]);
}

AbaSintetico::AbaSintetico(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), rmovprod_(new DataSet(QStringLiteral("tblrmovprod"), this))
{
    setObjectName(QStringLiteral("tbsintetico"));
    using namespace componentes;
    rmovprod_->SetDatabase(&dm().dblocal);

    edtdtisint = ui::dateField(this, "edtdtisint");
    edtdtfsint = ui::dateField(this, "edtdtfsint");
    edtdtisint->setText(PrimeiroDiaDoMes());
    edtdtfsint->setText(UltimoDiaDoMes());
    auto* btperiodo = botao(this, "SpeedButton1", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    btaplicar = botao(this, "btaplicar", QStringLiteral("&Aplicar"));
    auto* btexportar = botao(this, "btnexportarsintetico", QStringLiteral("Exportar CSV (Excel)"));
    auto* btvoltar = botao(this, "btvoltar", QStringLiteral("ESC - Voltar"));
    for (QLineEdit* e : {edtdtisint, edtdtfsint}) {
        tela.LigarCampo(e);
        e->installEventFilter(this);
    }
    connect(btperiodo, &QPushButton::clicked, this, [this] { tela_.EscolherPeriodo(edtdtisint, edtdtfsint); });
    connect(btaplicar, &QPushButton::clicked, this, &AbaSintetico::aplicar);
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*dbgridprodr); });
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    dbgridprodr = grade(this, "dbgridprodr");
    auto* colunas = new GradeColunas(rmovprod_,
                                     {{"ref", "Referência"},
                                      {"descricao", "Descrição"},
                                      {"un", "UN"},
                                      {"estoque", "Estoque"},
                                      {"qtde", "Qtde"},
                                      {"custo", "Custo R$"},
                                      {"venda", "Venda R$"},
                                      {"lucro", "Lucro R$"},
                                      {"margeml", "Lucro %"},
                                      {"classe", "Marca / Fábrica"},
                                      {"linha", "Linha / Grupo"},
                                      {"margem", "Margem %"}},
                                     this);
    colunas->corDaFonte = componentes::apagadoEmVermelho;
    colunas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição", 260); };
    colunas->mostraEm(*dbgridprodr);
    tela.LigarGrade(dbgridprodr);
    dbgridprodr->installEventFilter(this);

    rgordem =
        new RadioGroup(QStringLiteral("Ordenação"),
                       {QStringLiteral("&A - Mais vendidos ( Qtde )"), QStringLiteral("&B - Maior venda ( Valor )"),
                        QStringLiteral("&C - Maior lucro"), QStringLiteral("&D - Maior lucratividade"),
                        QStringLiteral("&E - Menos vendidos"), QStringLiteral("&F - Menor venda ( Valor )"),
                        QStringLiteral("&G - Menor lucro"), QStringLiteral("&H - Menor Lucratividade"),
                        QStringLiteral("&I - Referência"), QStringLiteral("&J - Descrição")},
                       this, 2);
    rgordem->setObjectName(QStringLiteral("rgordem"));
    rgordem->setItemIndex(0);
    connect(rgordem, &RadioGroup::itemIndexChanged, this, &AbaSintetico::ordenar);

    edttotal_liq = total(this, "edttotal_liq");
    edtdesconto_liq = total(this, "edtdesconto_liq");
    edtliquido_liq = total(this, "edtliquido_liq");
    edtcusto_liq = total(this, "edtcusto_liq");
    edtlucro_liq = total(this, "edtlucro_liq");
    auto* totais = new QGroupBox(QStringLiteral("Totais"), this);
    totais->setObjectName(QStringLiteral("pntotais"));
    auto* lt = new QVBoxLayout(totais);
    lt->addWidget(rotulado(totais, QStringLiteral("Total Bruto R$"), edttotal_liq));
    lt->addWidget(rotulado(totais, QStringLiteral("Descontos R$"), edtdesconto_liq));
    lt->addWidget(rotulado(totais, QStringLiteral("Líquido R$"), edtliquido_liq));
    lt->addWidget(rotulado(totais, QStringLiteral("Custo R$"), edtcusto_liq));
    lt->addWidget(rotulado(totais, QStringLiteral("Lucro R$"), edtlucro_liq));
    lt->addStretch();

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(rotulado(this, QStringLiteral("Dt.Inícial"), edtdtisint));
    periodo->addWidget(rotulado(this, QStringLiteral("Dt.Final"), edtdtfsint));
    periodo->addWidget(btperiodo, 0, Qt::AlignBottom);
    periodo->addWidget(btaplicar, 0, Qt::AlignBottom);
    periodo->addStretch();
    periodo->addWidget(btexportar, 0, Qt::AlignBottom);
    periodo->addWidget(btvoltar, 0, Qt::AlignBottom);
    auto* lado = new QVBoxLayout;
    lado->addWidget(rgordem);
    lado->addWidget(totais, 1);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(dbgridprodr, 1);
    corpo->addLayout(lado);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(periodo);
    l->addLayout(corpo, 1);
}

void AbaSintetico::corrigirDatas() { componentes::corrigirPeriodo(edtdtisint, edtdtfsint); }

void AbaSintetico::aplicar()
{
    corrigirDatas();
    rmovprod_->Close();
    TotaisSintetico t;
    {
        const componentes::RelatorioEmCurso emCurso(btaplicar);
        t = ProcessarSintetico(dm().dbdados, dm().dblocal, TextoParaData(edtdtisint->text()),
                               TextoParaData(edtdtfsint->text()), componentes::progresso());
    }
    using componentes::moeda;
    edttotal_liq->setText(moeda(t.bruto));
    edtdesconto_liq->setText(moeda(t.descontos));
    edtliquido_liq->setText(moeda(t.liquido));
    edtcusto_liq->setText(moeda(t.custo));
    edtlucro_liq->setText(moeda(t.lucro));
    if (rgordem->itemIndex() != 0)
        rgordem->setItemIndex(0); // orders through itemIndexChanged
    else
        ordenar();
    dbgridprodr->setFocus();
}

void AbaSintetico::ordenar()
{
    rmovprod_->Close();
    rmovprod_->SetSQL(QStringLiteral("select * from rmovprod order by ") + OrdemDoItem(rgordem->itemIndex()));
    componentes::abrirComExibicao(*rmovprod_, QStringLiteral("rmovprod"));
    rmovprod_->First();
}

void AbaSintetico::fechar() { rmovprod_->Close(); }

bool AbaSintetico::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        corrigirDatas();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edtdtfsint && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        aplicar();
        return true;
    }
    if (watched == dbgridprodr && key == Qt::Key_F2) {
        tela_.Exportar(*dbgridprodr);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

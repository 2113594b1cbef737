/*
 * Sums up the movement of the chosen payment forms and operations over a period, one grid row per
 * result line. Two groups of check boxes, built by caixas from the option lists, are read back by
 * position in filtro; processar gives that filter to ProcessarFormas and copies the lines into
 * formas_. Unlike a select, formas_ is a table created in the constructor and filled by hand, so
 * it must exist before the grid and be emptied before new lines go in.
 */
#include "cash/ui/AbaFormasPeriodo.h"

#include "cash/FormasPeriodo.h"
#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/TabelasPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/DisplayNames.h"
#include "core/udm.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/kit/Fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The boxes of a list in a titled group, `colunas` wide, with the "mark
// all" box under them.
QGroupBox* caixas(QWidget* pai, const QString& titulo, const char* prefixo, const QList<OpcaoFormas>& opcoes,
                  int colunas, QList<QCheckBox*>& lista, QCheckBox* todas)
{
    // The boxes are appended to lista in the order of opcoes, and filtro depends on that: box i
    // stands for option i. colunas must be above zero, as it divides the positions below.
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QGridLayout(g);
    l->setContentsMargins(4, 2, 4, 2);
    l->setVerticalSpacing(0);
    int i = 0;
    for (const OpcaoFormas& o : opcoes) {
        auto* c = new QCheckBox(QString::fromUtf8(o.titulo), g);
        c->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(o.codigo));
        c->setChecked(o.marcada);
        // Fills row by row: with 7 columns, box 9 goes to row 1, column 2.
        l->addWidget(c, i / colunas, i % colunas);
        lista << c;
        ++i;
    }
    todas->setParent(g);
    // The division rounds up to the first free row: 21 boxes in 7 columns give 27 / 7 = 3, below
    // rows 0 to 2, and 22 boxes give 28 / 7 = 4.
    l->addWidget(todas, (i + colunas - 1) / colunas, 0, 1, colunas);
    // The list is captured by reference, so it must outlive the group; the callers pass members of
    // the tab, not locals. Clearing the box clears the whole list too, while a change to a single
    // box does not reach back to this one.
    QObject::connect(todas, &QCheckBox::toggled, g, [&lista](bool marcar) {
        for (QCheckBox* c : lista)
            c->setChecked(marcar);
    });
    return g;
}

} // namespace

AbaFormasPeriodo::AbaFormasPeriodo(Tfrmresumocaixa& tela, QWidget* parent)
    : QWidget(parent), tela_(tela), formas_(new DataSet(QStringLiteral("qrformasgeral"), this))
{
    setObjectName(QStringLiteral("tbmovimentoformas"));
    using namespace componentes;
    // These names and their order are a contract: processar appends its values in this order, and
    // the grid looks the fields up by name, including the spelling "forma_pagamernto".
    tabelasPeriodo::criar(
        *formas_,
        {{"forma_pagamernto", FieldType::String, 20}, {"entrada", FieldType::Float}, {"saida", FieldType::Float}},
        {QStringLiteral("entrada"), QStringLiteral("saida")});
    LigaExibicao(*formas_, QStringLiteral("qrformasgeral"));

    edtdtiresumoformas = ui::dateField(this, "edtdtiresumoformas");
    edtdtfresumoformas = ui::dateField(this, "edtdtfresumoformas");
    edtdtiresumoformas->setText(PrimeiroDiaDoMes());
    edtdtfresumoformas->setText(UltimoDiaDoMes());
    for (QLineEdit* e : {edtdtiresumoformas, edtdtfresumoformas})
        tela.LigarCampo(e);
    camposPeriodo::ligarCorrecao(edtdtiresumoformas, edtdtfresumoformas);
    auto* btperiodo = botao(this, "btperiodoformas", QStringLiteral("..."));
    btperiodo->setFixedWidth(30);
    connect(btperiodo, &QPushButton::clicked, this,
            [this] { tela_.EscolherPeriodo(edtdtiresumoformas, edtdtfresumoformas); });

    // Created without a parent because its group does not exist yet; caixas moves it into the
    // group, which then owns it.
    cbmarcarformas = new QCheckBox(QStringLiteral("Marcar todas Formas de Pagamento"));
    cbmarcarformas->setObjectName(QStringLiteral("cbmarcarformas"));
    cbmarcaroperacoes = new QCheckBox(QStringLiteral("Marcar todas as operações"));
    cbmarcaroperacoes->setObjectName(QStringLiteral("cbmarcaroperacoes"));
    auto* grupoTipos = caixas(this, QStringLiteral("Formas de pagamento"), "cbforma", TiposPagamentoFormas(), 7, tipos,
                              cbmarcarformas);
    // A kind captioned with its name in the fiscal engine's list (words
    // written together, "CartaoCredito") reads as the DANFCe prints it.
    static const QRegularExpression kJuntas(QStringLiteral("[a-z][A-Z]"));
    // The caption changes only if there is a description and a small letter is directly followed
    // by a capital: "CartaoCredito" matches at "oC", while words separated by a space keep their
    // text. Only the caption changes, so the code used by filtro is unaffected.
    for (int i = 0; i < tipos.size(); ++i)
        if (const QString d = DescricaoTipoPagamentoNFe(TiposPagamentoFormas()[i].codigo);
            !d.isEmpty() && tipos[i]->text().contains(kJuntas))
            tipos[i]->setText(d);
    auto* grupoOperacoes =
        caixas(this, QStringLiteral("Operações"), "cboperacao", OperacoesFormas(), 3, operacoes, cbmarcaroperacoes);

    btprocessar = botao(this, "btprocessarformas", QStringLiteral("Processar relatório"));
    connect(btprocessar, &QPushButton::clicked, this, &AbaFormasPeriodo::processar);
    pnresumoformas = new QWidget(this);
    pnresumoformas->setObjectName(QStringLiteral("pnresumoformas"));
    DBGridresumoformasgeral = grade(pnresumoformas, "DBGridresumoformasgeral");
    auto* colunas = new GradeColunas(formas_,
                                     {{"forma_pagamernto", "Forma de Pagamento"},
                                      {"entrada", "Entrada R$"},
                                      {"saida", "Saída R$"},
                                      {"saldo", "Saldo R$"}},
                                     this);
    colunas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Forma de Pagamento", 220); };
    colunas->mostraEm(*DBGridresumoformasgeral);
    tela.LigarGrade(DBGridresumoformasgeral);
    // Installed after LigarGrade, so this tab's filter is the first to see F2.
    DBGridresumoformasgeral->installEventFilter(this);
    auto* btexportar = botao(pnresumoformas, "btexportarformasgeral", QStringLiteral("F2 - Exportar"));
    connect(btexportar, &QPushButton::clicked, this, [this] { tela_.Exportar(*DBGridresumoformasgeral); });
    auto* btvoltar = botao(this, "btvoltarformasgeral", QStringLiteral("ESC - Voltar"));
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    auto* datas = new QHBoxLayout;
    datas->addWidget(rotulado(this, QStringLiteral("Data início"), edtdtiresumoformas));
    datas->addWidget(rotulado(this, QStringLiteral("Data fim"), edtdtfresumoformas));
    datas->addWidget(btperiodo, 0, Qt::AlignBottom);
    datas->addStretch();
    datas->addWidget(btprocessar, 0, Qt::AlignBottom);
    auto* lp = new QHBoxLayout(pnresumoformas);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(DBGridresumoformasgeral, 1);
    lp->addWidget(btexportar, 0, Qt::AlignBottom);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(datas);
    l->addWidget(grupoTipos);
    l->addWidget(grupoOperacoes);
    componentes::resultadosNoLayout(*l, *pnresumoformas);
    l->addWidget(btvoltar, 0, Qt::AlignRight);
    pnresumoformas->hide();
}

// Reads the controls at the moment of the call. Codes are taken from the option lists by the
// position of the box, so those lists must return the same order as when the boxes were built.
// With nothing checked in a group its list stays empty and is passed on like that.
FiltroFormas AbaFormasPeriodo::filtro() const
{
    FiltroFormas f;
    f.inicio = TextoParaData(edtdtiresumoformas->text());
    f.fim = TextoParaData(edtdtfresumoformas->text());
    for (int i = 0; i < tipos.size(); ++i)
        if (tipos[i]->isChecked())
            f.tipos << TiposPagamentoFormas()[i].codigo;
    for (int i = 0; i < operacoes.size(); ++i)
        if (operacoes[i]->isChecked())
            f.operacoes << OperacoesFormas()[i].codigo;
    return f;
}

void AbaFormasPeriodo::processar()
{
    // Must come before filtro, which turns the text of both fields into dates.
    componentes::corrigirPeriodo(edtdtiresumoformas, edtdtfresumoformas);
    // The lines are fetched before the table is emptied, so if the query throws, the previous
    // result is still in the grid.
    const QList<MovimentoForma> linhas = ProcessarFormas(dm().dbdados, filtro());
    tabelasPeriodo::esvaziar(*formas_);
    for (const MovimentoForma& m : linhas)
        tabelasPeriodo::acrescentar(*formas_, {m.forma, ColunaDaMoeda(m.entrada), ColunaDaMoeda(m.saida)});
    formas_->First();
    pnresumoformas->show();
    DBGridresumoformasgeral->setFocus();
}

bool AbaFormasPeriodo::eventFilter(QObject* watched, QEvent* event)
{
    // There is no test of the watched object because the filter is installed on the grid alone;
    // installing it on another widget would make F2 export from there as well.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        tela_.Exportar(*DBGridresumoformasgeral);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Shows the deliveries of the current shift by stage and deliverer, with their totals, and lets
 * the user close, finalize or reassign the selected order or print a statement. Everything goes
 * through the data set of qrentregas(): reabrir builds the query, opens it, adds up the totals and
 * places the cursor. Each action takes the order from pedidoSelecionado, asks where needed, writes
 * to dbdados and calls reabrir, so the grid shows the new state. The statement uses the rows and
 * totals on display and runs no query of its own.
 */
#include "cash/ui/AbaEntregas.h"

#include "cash/ui/CamposPeriodo.h"
#include "cash/ui/Componentes.h"
#include "cash/ui/uresumocaixa.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/AlertaComBipe.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "pos/EtapasProducao.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tabs/ui/CoresEntrega.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Takes the text as the grid displays it, not the stored value; the totals and the question about
// the deliverer depend on that.
QString texto(DataSet& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).DisplayText().trimmed(); }

// Gives an empty name, without a query, for anything but one to nine digits. Nine digits reach at
// most 999999999, which fits an int, so the conversion cannot overflow.
QString nomeDoUsuario(const QString& codigo)
{
    static const QRegularExpression figuras(QStringLiteral("^[0-9]{1,9}$"));
    if (!figuras.match(codigo.trimmed()).hasMatch())
        return {};
    return dm()
        .dbdados.SelectValue(QStringLiteral("select nome from usuarios where codigo=?"), {codigo.toInt()})
        .toString();
}

} // namespace

AbaEntregas::AbaEntregas(Tfrmresumocaixa& tela, QWidget* parent) : QWidget(parent), tela_(tela)
{
    setObjectName(QStringLiteral("tbentregas"));
    using namespace componentes;
    cbetapa_entrega = new QComboBox(this);
    cbetapa_entrega->setObjectName(QStringLiteral("cbetapa_entrega"));
    cbetapa_entrega->setMinimumWidth(220);
    edtgarcom = new QLineEdit(this);
    edtgarcom->setObjectName(QStringLiteral("edtgarcom"));
    edtgarcom->setFixedWidth(70);
    edtnomegarcom = new QLineEdit(this);
    edtnomegarcom->setObjectName(QStringLiteral("edtnomegarcom"));
    edtnomegarcom->setReadOnly(true);
    edtnomegarcom->setFocusPolicy(Qt::NoFocus);
    tela.LigarCampo(edtgarcom);
    // The name follows the code at every change: typing 12 looks up user 1 and then user 12.
    // reabrir relies on this, as it takes an empty name to mean that no user has this code.
    connect(edtgarcom, &QLineEdit::textChanged, this,
            [this](const QString& t) { edtnomegarcom->setText(nomeDoUsuario(t)); });
    auto* btgarcom = botao(this, "btgarcom", QStringLiteral("..."));
    btgarcom->setFixedWidth(30);
    connect(btgarcom, &QPushButton::clicked, this, [this] {
        QString codigo;
        BuscarFuncionario(codigo);
        edtgarcom->setText(codigo);
        // setText emits textChanged only when the text really changes, so the name is cleared
        // directly for an empty choice.
        if (codigo.isEmpty())
            edtnomegarcom->clear();
    });
    auto* btfiltrar = botao(this, "btfiltrarentregas", QStringLiteral("Filtrar entregas"));
    connect(btfiltrar, &QPushButton::clicked, this, &AbaEntregas::filtrar);

    DataSet& q = qrentregas();
    dbgridentregas = grade(this, "dbgridentregas");
    auto* colunas = new GradeColunas(&q,
                                     {{"numero", "Número"},
                                      {"data", "Dt.Pedido"},
                                      {"hora", "Hr.Pedido"},
                                      {"descricao", "Descrição da Etapa"},
                                      {"data_para_entregar", "Dt para entregar"},
                                      {"hora_para_entregar", "Hr.para Entregar"},
                                      {"data_da_entrega", "Data da Entrega"},
                                      {"hora_da_entrega", "Hora da Entrega"},
                                      {"produtos", "Produtos R$"},
                                      {"vl_frete", "Tx.Entrega R$"},
                                      {"total", "Total R$"},
                                      {"entregador", "Entregador"},
                                      {"nome", "Nome do Entregador"}},
                                     this);
    PintarPorEtapa(*colunas);
    colunas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição da Etapa", 180); };
    colunas->mostraEm(*dbgridentregas);
    tela.LigarGrade(dbgridentregas);
    dbgridentregas->installEventFilter(this);

    edttotal_prod_entrega = total(this, "edttotal_prod_entrega");
    edttaxa_entrega = total(this, "edttaxa_entrega");
    edttotal_entrega = total(this, "edttotal_entrega");
    auto* btencerrar = botao(this, "btencerrarentrega", QStringLiteral("F2 - Encerrar"));
    auto* btfinalizar = botao(this, "btfinalizarentrega", QStringLiteral("F6 - Finalizar"));
    auto* btentregador = botao(this, "btentregador", QStringLiteral("F3 - informar/trocar entregador"));
    auto* btextrato = botao(this, "btextratoentregas", QStringLiteral("F5 - Extrato"));
    auto* btvoltar = botao(this, "btvoltarentregas", QStringLiteral("ESC - Voltar"));
    connect(btencerrar, &QPushButton::clicked, this, &AbaEntregas::encerrar);
    connect(btfinalizar, &QPushButton::clicked, this, &AbaEntregas::finalizar);
    connect(btentregador, &QPushButton::clicked, this, &AbaEntregas::trocarEntregador);
    connect(btextrato, &QPushButton::clicked, this, &AbaEntregas::extrato);
    connect(btvoltar, &QPushButton::clicked, &tela, &Tfrmresumocaixa::Fechar);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(rotulado(this, QStringLiteral("Etapa da entrega"), cbetapa_entrega));
    filtros->addWidget(rotulado(this, QStringLiteral("Entregador"), edtgarcom));
    filtros->addWidget(edtnomegarcom, 2, Qt::AlignBottom);
    filtros->addWidget(btgarcom, 0, Qt::AlignBottom);
    filtros->addWidget(btfiltrar, 0, Qt::AlignBottom);
    auto* totais = new QHBoxLayout;
    for (QPushButton* b : {btencerrar, btfinalizar, btentregador, btextrato})
        totais->addWidget(b, 0, Qt::AlignBottom);
    totais->addStretch();
    totais->addWidget(rotulado(this, QStringLiteral("Produtos R$"), edttotal_prod_entrega));
    totais->addWidget(rotulado(this, QStringLiteral("Taxa de entrega R$"), edttaxa_entrega));
    totais->addWidget(rotulado(this, QStringLiteral("Total R$"), edttotal_entrega));
    totais->addWidget(btvoltar, 0, Qt::AlignBottom);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addLayout(filtros);
    l->addWidget(dbgridentregas, 1);
    l->addLayout(totais);
}

// Unlike a mere reset, this loads the list at once. The deliverer field is not touched, so a code
// left there still filters.
void AbaEntregas::mostrar()
{
    // Emptied first, or the stages would be repeated in the list each time the tab is shown.
    cbetapa_entrega->clear();
    cbetapa_entrega->addItems(EtapasDaEntrega(dm().dbdados));
    cbetapa_entrega->setCurrentIndex(0);
    filtrar();
}

// The zeros mean that there is no order to return to, so the cursor stays on the first row.
void AbaEntregas::filtrar() { reabrir(0, 0); }

// Runs the query again with the current filter. posicionarEm is the order number to go back to and
// linha the row to fall back on when that order is no longer listed; 0 turns either off.
void AbaEntregas::reabrir(int posicionarEm, int linha)
{
    FiltroEntregas f;
    f.turno = tela_.numero_do_turno;
    // An empty list has index -1 and is treated like the first entry.
    f.primeiraEtapa = cbetapa_entrega->currentIndex() <= 0;
    f.etapa = cbetapa_entrega->currentText();
    // The deliverer filter only with a code that names a user.
    if (!edtgarcom->text().trimmed().isEmpty() && !edtnomegarcom->text().trimmed().isEmpty()) {
        bool recusado = false;
        // A refused code returns before the data set is closed, so the former rows and totals stay
        // on the screen.
        f.entregador = camposPeriodo::codigo(edtgarcom, &recusado);
        if (recusado)
            return;
    }
    const ConsultaEntregas c = ConsultaEntregasTurno(f);
    DataSet& q = qrentregas();
    q.Close();
    q.SetSQL(c.sql);
    // The parameters belong to the SQL just set, so they are filled in after it and before the
    // opening.
    for (const auto& [nome, valor] : c.parametros)
        q.SetParam(nome, valor);
    componentes::abrirComExibicao(q, QStringLiteral("qrentregas"));
    // The totals add the amounts as the grid shows them.
    Currency produtos, taxa, total;
    for (q.First(); !q.Eof(); q.Next()) {
        // The displayed text is turned back into a number: three rows shown as 3,33 add up to
        // 9,99, whatever further decimals the stored values have.
        produtos += Moeda(TextoParaValor(texto(q, "produtos")));
        taxa += Moeda(TextoParaValor(texto(q, "vl_frete")));
        total += Moeda(TextoParaValor(texto(q, "total")));
    }
    edttotal_prod_entrega->setText(FormataValor(produtos).trimmed());
    edttaxa_entrega->setText(FormataValor(taxa).trimmed());
    edttotal_entrega->setText(FormataValor(total).trimmed());
    // The loop above ends past the last row, so the cursor is brought back before looking for the
    // order.
    q.First();
    // If the order at row 3 has left the list, row 3 now holds the one that followed it. If it was
    // row 5 of 5, min(5, 4) picks the new last row. An empty result is left out, since the minimum
    // would be 0.
    if (posicionarEm > 0 && !q.Locate(QStringLiteral("numero"), posicionarEm) && linha > 0 && !q.IsEmpty())
        q.SetRecNo(std::min(linha, q.RecordCount()));
    dbgridentregas->setFocus();
}

// Returns 0 for a closed or empty data set, and the callers take 0 as "no order selected".
int AbaEntregas::pedidoSelecionado() const
{
    DataSet& q = qrentregas();
    if (!q.Active() || q.IsEmpty())
        return 0;
    return q.FieldByName(QStringLiteral("numero")).AsInteger();
}

void AbaEntregas::encerrar()
{
    const int numero = pedidoSelecionado();
    if (numero == 0) {
        AlertaComBipe(QStringLiteral("Não é possível encerrar pedido. Repositório vazio !"));
        return;
    }
    if (!PerguntaComBipe(QStringLiteral("O pedido será encerrado ?!")))
        return;
    EncerrarPedido(dm().dbdados, numero, Clock::now());
    // The row number is read before reabrir starts, while the old result is still open. It is
    // needed when the closed order no longer matches the stage being shown.
    reabrir(numero, qrentregas().RecNo());
}

void AbaEntregas::finalizar()
{
    const int numero = pedidoSelecionado();
    if (numero == 0) {
        AlertaComBipe(QStringLiteral("Não existe pedido selecionado para finalizar !"));
        return;
    }
    if (!MostraAlerta(QStringLiteral("O pedido selecionado será finalizado ?!"), 1))
        return;
    // The row is noted before the write, from the same result in which the user picked the order.
    const int linha = qrentregas().RecNo();
    FinalizarPedido(dm().dbdados, numero, Clock::now());
    reabrir(numero, linha);
}

void AbaEntregas::trocarEntregador()
{
    const int numero = pedidoSelecionado();
    if (numero == 0) {
        AlertaComBipe(QStringLiteral("Não foi selecionado pedido para trocar ou definir entregador !"));
        return;
    }
    DataSet& q = qrentregas();
    // The question is only asked when a deliverer would be replaced; an order without one goes
    // straight to the picker.
    if (!q.FieldByName(QStringLiteral("entregador")).IsNull()) {
        if (!PerguntaComBipe(QStringLiteral("Alterar o atual entregador ") + texto(q, "nome") + QStringLiteral(" ?!")))
            return;
    }
    QString codigo;
    BuscarFuncionario(codigo);
    // Nobody chosen: nothing is written.
    bool ok = false;
    // An empty code fails the conversion, so leaving the picker without a choice ends here.
    const int entregador = codigo.trimmed().toInt(&ok);
    if (!ok)
        return;
    DefinirEntregador(dm().dbdados, numero, entregador);
    // With a deliverer filter on, the order may now belong to someone else and drop out of the
    // list; the row number then keeps the cursor near its old place.
    reabrir(numero, q.RecNo());
}

// Builds the statement without printing it; the width and the printer marks come from the caller.
QStringList AbaEntregas::linhasExtrato(int largura, const MarcasImpressora& marcas) const
{
    QList<LinhaExtrato> linhas;
    DataSet& q = qrentregas();
    if (q.Active())
        for (int i = 0; i < q.RecordCount(); ++i) {
            // Reads by row index instead of moving through the data set, so the order selected in
            // the grid stays selected. A column missing from the result gives an empty text.
            const auto t = [&q, i](const char* campo) {
                const int c = q.FieldNames().indexOf(QLatin1String(campo));
                return c < 0 ? QString() : q.DisplayTextAt(i, c).trimmed();
            };
            linhas << LinhaExtrato{t("numero"), t("produtos"), t("vl_frete"), t("total"), t("hora_da_entrega")};
        }
    const QString codigo = edtgarcom->text().trimmed();
    // The totals are the texts reabrir left in the fields, not a new sum. Without a deliverer code
    // the name is passed empty too.
    return LinhasExtratoEntregas(linhas, codigo, codigo.isEmpty() ? QString() : edtnomegarcom->text(),
                                 edttotal_prod_entrega->text(), edttaxa_entrega->text(), edttotal_entrega->text(),
                                 largura, marcas);
}

void AbaEntregas::extrato()
{
    // The printer is set up first; the marks and the width are asked for only afterwards.
    ConfigurarImpressoraTexto(99);
    const MarcasImpressora marcas{TagAtivaNegrito(), TagDesativaNegrito(), TagAtivaComprimido(),
                                  TagDesativaComprimido()};
    ImprimirTextoComCabecalho(linhasExtrato(LarguraImpressora(), marcas), true);
}

// The shortcuts work only while the grid has the focus, which reabrir gives back to it after each
// change. Returning true keeps the key from the grid itself, for which F2 can also mean editing a
// cell.
bool AbaEntregas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dbgridentregas && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F2: encerrar(); return true;
        case Qt::Key_F6: finalizar(); return true;
        case Qt::Key_F3: trocarEntregador(); return true;
        case Qt::Key_F5: extrato(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

/*
 * Closes a sale: the operator enters amounts, they become payment lines, and the screen ends once
 * the balance is covered. The grid's dataset holds the lines and `pagamentos` the totals, which
 * MontarPagamentosDaGrade rebuilds after a change. Typed amounts, shortcut letters and touch
 * buttons go through a form or installment choice, then aposParcelamento refreshes the totals and
 * calls btokClick when nothing is left to pay. Discounts may reprice the sale's items, so the
 * prices are saved on construction and put back on cancel. TelaFinalizacaoVenda runs the screen
 * and returns the record.
 */
#include "payments/upgto.h"

#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/DisplayNames.h"
#include "core/FieldText.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "payments/BotaoFormaPagamento.h"
#include "payments/ColunasGrade.h"
#include "payments/GradePagamentos.h"
#include "payments/Parcelamento.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/ClienteVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>

namespace {

// Kept in the program folder: montarGrade applies it if it exists and fechar writes it.
const QString kLayoutGrade = QStringLiteral("dbgridpgtovenda.cnf");
const QString kValorInvalido = QStringLiteral("Pagamento com valor inválido !");
const QString kDescontoConvenio =
    QStringLiteral("Não é possível dar desconto no total em venda com forma de Pagamento do Convênio!");

QFont fonte(int pixels, bool negrito)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// Puts a widget at `onde` in bold of `pixels`.
template <class W> W* colocar(W* w, const QRect& onde, int pixels = 15)
{
    w->setGeometry(onde);
    w->setFont(fonte(pixels, true));
    return w;
}

// A figure of the totals: right-aligned, out of the focus chain unless the
// operator types it.
ui::FieldStyle figura(ui::Access acesso = ui::Access::Shown) { return {.access = acesso, .alignRight = true}; }

// Rows paid electronically (with an NSU) on a green background.
class LinhaEletronicaVerde : public QStyledItemDelegate {
public:
    // The delegate keeps a reference, so the dataset has to outlive the grid that owns the
    // delegate.
    LinhaEletronicaVerde(DataSet& grade, QObject* pai) : QStyledItemDelegate(pai), grade_(grade) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The NSU is read from the dataset by the view's row number, which holds while model rows
        // and dataset rows are in the same order. A missing field or an empty value keeps the
        // normal background.
        const Field* nsu = grade_.FindField(QStringLiteral("NSU"));
        if (nsu && !grade_.ValueAt(index.row(), grade_.FieldNames().indexOf(nsu->FieldName())).toString().isEmpty())
            option->backgroundBrush = QColor(0x9b, 0xe5, 0x9b);
    }

private:
    DataSet& grade_;
};

// Gives 2 if at least one line has evento 2 and 0 otherwise, so other events are not told apart:
// lines with 0, 1 and 2 give 2, lines with 0 and 1 give 0. btokClick uses it to refuse a discount
// beside such a line.
int eventoDoRegistro(const TPagamento& r)
{
    for (const TPgto& p : r.pagamentos)
        if (p.evento == 2)
            return 2;
    return 0;
}

} // namespace

Tfrmpgto::Tfrmpgto(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(S("frmpgto"));
    setWindowTitle(QStringLiteral("Finalização de venda"));
    setFixedSize(1008, 698);
    // Made in the order the keyboard goes through them. The colours are in
    // payments.qss.
    montarTotais();
    montarGrade();
    montarFormas();
    montarTeclado();
    montarBotoes();
    // The prices are captured before a discount made here can touch the items;
    // desfazerDescontoNosItens goes back to this copy.
    if (HasDm())
        precos_ = GuardarPrecosItens();
}

// The title and the client, the totals on the left, the amount field under
// them and the surcharge panel.
void Tfrmpgto::montarTotais()
{
    // Created first so that it lies under the widgets made after it, as later siblings are stacked
    // on top.
    auto* fundo = ui::panel(this, "fundo", ui::Role::None);
    fundo->setGeometry(0, 0, width(), height());

    colocar(ui::label(this, QStringLiteral("FINALIZAÇÃO DA VENDA >>>")), {16, 10, 330, 34}, 22);
    status_cliente = colocar(ui::label(this, QString(), "status_cliente"), {350, 10, 640, 34}, 22);

    // Each row holds the address of a member pointer, so the loop below both builds the field and
    // stores it in the member. Seven rows 44 pixels apart take y from 56 to 364, and the amount
    // field and the surcharge panel are placed from that final y. The panel ends at 494 and the
    // keypad is fixed at 500, so another row here would make them overlap.
    const struct {
        QLineEdit** campo;
        const char* nome;
        const char* texto;
    } totais[] = {
        {&edtbruto, "edtbruto", "Valor bruto R$"},
        {&edtdesconto, "edtdesconto", "Desconto R$"},
        {&edtencargos, "edtencargos", "Encargos R$"},
        {&edtliquido, "edtliquido", "Líquido R$"},
        {&edtpagamentos, "edtpagamentos", "Valor pago R$"},
        {&edtsaldo, "edtsaldo", "Saldo pagar R$"},
        {&edttroco, "edttroco", "Troco R$"},
    };
    int y = 56;
    for (const auto& t : totais) {
        colocar(ui::label(this, QString::fromUtf8(t.texto)), {16, y, 170, 36});
        *t.campo = colocar(ui::textField(this, t.nome, figura()), {190, y, 220, 36}, 20);
        y += 44;
    }
    colocar(ui::label(this, QStringLiteral("Pagamento R$")), {16, y + 10, 170, 48}, 18);
    edtpgto = colocar(ui::textField(this, "edtpgto", figura(ui::Access::Typed)), {190, y + 10, 220, 48}, 26);
    // Keys for the amount field reach TeclaPgto through this filter before the field sees them.
    edtpgto->installEventFilter(this);

    // Hidden until a surcharge is pending.
    placa_encargo = ui::panel(this, "placa_encargo", ui::Role::None);
    placa_encargo->setGeometry(16, y + 66, 394, 64);
    lbencargo = colocar(ui::label(placa_encargo, QString(), "lbencargo"), {8, 4, 378, 26}, 18);
    lbvalor = colocar(ui::label(placa_encargo, QString(), "lbvalor"), {8, 32, 378, 26}, 18);
    for (QLabel* l : {lbencargo, lbvalor})
        ui::setTone(*l, ui::Tone::Highlight);
    placa_encargo->hide();
}

// The payment lines.
void Tfrmpgto::montarGrade()
{
    dbgridpgto = new QTableView(this);
    dbgridpgto->setObjectName(S("dbgridpgto"));
    dbgridpgto->setGeometry(430, 56, 562, 300);
    dbgridpgto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridpgto->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without focus the grid cannot take keys away from the amount field, where the shortcuts are
    // handled.
    dbgridpgto->setFocusPolicy(Qt::NoFocus);
    dbgridpgto->verticalHeader()->hide();
    DataSet& grade = dmfiscal().tblpgto;
    modelo_ = new DataSetModel(&grade, this);
    dbgridpgto->setModel(modelo_);
    MostrarColunas(*dbgridpgto, *modelo_,
                   {QStringLiteral("forma=Forma"), QStringLiteral("liquido=Líquido R$"),
                    QStringLiteral("descevento=Evento"), QStringLiteral("acrescimo_p=Acréscimo %"),
                    QStringLiteral("acrescimo_v=Acréscimo R$"), QStringLiteral("documento=Documento Nr"),
                    QStringLiteral("valor=Valor"), QStringLiteral("vencimento=Vencimento")});
    dbgridpgto->horizontalHeader()->setDefaultSectionSize(86);
    dbgridpgto->setWordWrap(false);
    // The saved layout comes after the default columns and widths, so it overrides them.
    const QString layout = ProgramFolder::file(kLayoutGrade);
    if (QFile::exists(layout))
        GridLayoutFile::apply(*dbgridpgto, GridLayoutFile::read(layout));
    dbgridpgto->setItemDelegate(new LinhaEletronicaVerde(grade, dbgridpgto));
}

// Touch buttons of payment forms, each with its discounted value, and of
// the monthly installment plans.
void Tfrmpgto::montarFormas()
{
    pnformas = new QWidget(this);
    pnformas->setObjectName(S("pnformas"));
    pnformas->setGeometry(430, 366, 562, 150);
    // Three buttons a row, in steps of 186 by 76 pixels: i = 4 lands in column 1 of the second
    // row, at (186, 76), with its label at y = 122. They stay hidden until Ativar fills them from
    // the database.
    for (int i = 0; i < 5; ++i) {
        const QByteArray nome = "btforma" + QByteArray::number(i + 1);
        btforma[i] =
            colocar(ui::button(pnformas, nome.constData(), QString()), {(i % 3) * 186, (i / 3) * 76, 178, 44}, 14);
        btforma[i]->hide();
        connect(btforma[i], &QPushButton::clicked, this, [this, i] { btformaClick(i); });
        const QByteArray rotulo = "Label" + QByteArray::number(10 + i);
        lbforma[i] = colocar(ui::label(pnformas, QString(), rotulo.constData()),
                             {(i % 3) * 186, (i / 3) * 76 + 46, 180, 22}, 12);
        lbforma[i]->setToolTip(QStringLiteral("Valor com desconto da forma"));
        ui::setTone(*lbforma[i], ui::Tone::Light);
        lbforma[i]->hide();
    }
    pnparcelamento = new QWidget(this);
    pnparcelamento->setObjectName(S("pnparcelamento"));
    pnparcelamento->setGeometry(430, 520, 562, 96);
    for (int i = 0; i < 8; ++i) {
        const QByteArray nome = "btdesdobra" + QByteArray::number(i + 1);
        btdesdobra[i] = colocar(ui::button(pnparcelamento, nome.constData(), QString()),
                                {(i % 4) * 140, (i / 4) * 48, 136, 44}, 14);
        // The tag carries the plan's code; 0 marks a button without a plan, which btdesdobraClick
        // ignores.
        btdesdobra[i]->setProperty("tag", 0);
        btdesdobra[i]->hide();
        connect(btdesdobra[i], &QPushButton::clicked, this, [this, i] { btdesdobraClick(i); });
    }
}

// The on-screen keyboard for touch terminals.
void Tfrmpgto::montarTeclado()
{
    teclado = new QWidget(this);
    teclado->setObjectName(S("teclado"));
    teclado->setGeometry(16, 500, 394, 120);
    const QStringList teclas{S("7"), S("8"), S("9"), S("<-"), S("4"), S("5"),  S("6"),    S("C"),
                             S("1"), S("2"), S("3"), S(","),  S("0"), S("00"), S("Enter")};
    // Four keys a row in cells of 99 by 30. Enter, at index 14, starts at x = 198 in the fourth
    // row and covers two cells: 95 * 2 + 4 = 194 pixels.
    for (int i = 0; i < teclas.size(); ++i) {
        const int largura = teclas[i] == S("Enter") ? 2 : 1;
        auto* b = colocar(ui::button(teclado, "", teclas[i]),
                          {(i % 4) * 99, (i / 4) * 30, 95 * largura + 4 * (largura - 1), 28}, 14);
        connect(b, &QPushButton::clicked, this, [this, t = teclas[i]] { TecladoClick(t); });
    }
}

void Tfrmpgto::montarBotoes()
{
    btok = colocar(ui::button(this, "btok", QStringLiteral("&Ok")), {16, 630, 180, 52}, 14);
    btcancela = colocar(ui::keyButton(this, "btcancela", S("ESC"), S("Cancelar")), {206, 630, 200, 52}, 14);
    btdesconto =
        colocar(ui::keyButton(this, "btdesconto", S("F2"), S("Encerrar com desconto")), {430, 630, 280, 52}, 14);
    btcliente = colocar(ui::keyButton(this, "btcliente", S("F7"), S("Cliente")), {720, 630, 272, 52}, 14);
    btcliente->setToolTip(QStringLiteral("F2 - Selecionar o cliente para finalizar a venda"));
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btcancela, &QPushButton::clicked, this, [this] { btcancelaClick(); });
    connect(btdesconto, &QPushButton::clicked, this, [this] { btdescontoClick(); });
    connect(btcliente, &QPushButton::clicked, this, [this] { btclienteClick(); });
}

Tfrmpgto::~Tfrmpgto() = default;

// --- activation -------------------------------------------------------------------

void Tfrmpgto::Ativar()
{
    // 1. Touch buttons of the forms with a touch order.
    const RowSet formas = dm().dbdados.Select(
        S("select descricao,arquivo_imagem,percentual_desconto_forma,atalho from formas where ordem_touch is not "
          "null order by ordem_touch"));
    // Ativar runs on each show and again on reactivation, so what the previous pass left is hidden
    // first; fewer forms may come back this time.
    for (int i = 0; i < 5; ++i) {
        btforma[i]->hide();
        lbforma[i]->hide();
    }
    int i = 0;
    for (const Row& r : formas.rows) {
        const QString imagem = r.value(1).toString();
        bool baixou = false;
        if (!imagem.isEmpty()) {
            // A failed download only costs the button its icon; it must not stop the sale from
            // being closed.
            try {
                baixou = BaixaArquivoServidor(PastaDados() + S("/imagens"), imagem);
            } catch (const std::exception&) {
                baixou = false;
            }
        }
        // There are five buttons. The loop still goes on after them, so the images of further rows
        // are fetched as well.
        if (i >= 5)
            continue;
        btforma[i]->setIcon(baixou ? QIcon(ProgramFolder::file(S("temp/") + imagem)) : QIcon());
        LegendaFormaPagamento(*btforma[i], r.value(3).toString(), r.value(0).toString());
        btforma[i]->show();
        // A gross of 200 with a form at 5% shows 190. A null or zero percentage leaves the label
        // hidden.
        const double p = r.value(2).toDouble();
        if (!r.value(2).isNull() && p != 0) {
            // What the form's discount, in cents, leaves of the gross.
            lbforma[i]->setText(QStringLiteral("R$")
                                + TextoDinheiro(pagamentos.bruto - Percentual(pagamentos.bruto, p)));
            // Placed from the button's x and not from its own, so repeated activations do not
            // shift it.
            lbforma[i]->move(btforma[i]->x() + 40, lbforma[i]->y());
            lbforma[i]->show();
        }
        ++i;
    }
    // 2. Monthly plans.
    const RowSet planos = dm().dbdados.Select(
        S("select codigo,descricao from desdobra where tipo is not null and tipo<>0 order by codigo"));
    for (int j = 0; j < 8; ++j) {
        if (j < static_cast<int>(planos.rows.size())) {
            btdesdobra[j]->setText(planos.rows[j].value(1).toString());
            btdesdobra[j]->setProperty("tag", planos.rows[j].value(0).toInt());
            btdesdobra[j]->setStyleSheet(S("background: palette(highlight); color: palette(highlighted-text);"));
            btdesdobra[j]->show();
        } else {
            btdesdobra[j]->setProperty("tag", 0);
            btdesdobra[j]->hide();
        }
    }
    // 3. The client.
    if (HasTerminalState())
        status_cliente->setText(terminal().Venda_cliente.nome);
    // 4 and 5, the first time only.
    if (primeiraAtivacao_) {
        // Cleared before the work below, so an activation that comes back while it runs refreshes
        // the buttons but cannot load the payments a second time.
        primeiraAtivacao_ = false;
        // The caller's charges are the sale's own: the lines' surcharges
        // come beside them.
        pagamentos.encargo_venda = pagamentos.encargo;
        pagamentos = CarregarPagamentosNaGrade(pagamentos);
        AtualizarValores();
        adiantamentoDoPedido();
    }
    // 6.
    if (!fechada_)
        focarValor();
}

// Turns the advances recorded for the order into payment lines, in the order of movimento. The
// query leaves out reversed rows, and coalesce makes a null estornado count as not reversed.
void Tfrmpgto::adiantamentoDoPedido()
{
    if (!HasTerminalState())
        return;
    const TPedido& pedido = terminal().pedido_geral_sistema;
    if (!pedido.tem_adiantamento)
        return;
    const RowSet adiantamentos = dm().dbdados.Select(
        S("select forma_pagamento,valor_entrada,evento,tpIntegra,cnpj,indPag,tBand,cAut,NSU,e2e,movimento from pre2 "
          "where numero=? and coalesce(estornado,false)<>true order by movimento"),
        {pedido.numero});
    for (const Row& r : adiantamentos.rows) {
        // An advance that covers the balance closes the screen from inside AdicionarPagamento, and
        // no line may follow it.
        if (fechada_)
            break;
        // An advance pays one sale: not one an earlier sale of the order
        // used, nor one already among these lines (a sale coming back).
        const double movimento = r.value(10).toDouble();
        const QString documento = DocumentoAdiantamento(movimento);
        if (AdiantamentoUsado(dm().dbdados, movimento)
            || std::any_of(pagamentos.pagamentos.cbegin(), pagamentos.pagamentos.cend(),
                           [&documento](const TPgto& p) { return p.documento == documento; }))
            continue;
        TPgto l;
        l.forma = r.value(0).toString();
        l.valor = l.liquido = MoedaDaColuna(r.value(1));
        // The form is resolved first because the result replaces the whole line; the stored
        // payment data is then written over it. In the other order those values would depend on
        // what the resolver keeps. A line that comes back without ok is dropped by
        // AdicionarPagamento.
        l = ResolverFormaPagamento(l, false);
        l.evento = r.value(2).toInt();
        l.tpIntegra = r.value(3).toInt();
        l.CNPJ = r.value(4).toString();
        l.indPag = r.value(5).toInt();
        l.tBand = r.value(6).toInt();
        l.cAut = r.value(7).toString();
        l.nsu = r.value(8).toString();
        l.e2e = r.value(9).toString();
        l.documento = documento;
        AdicionarPagamento(l);
    }
}

void Tfrmpgto::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    QDialog::showEvent(event);
    Ativar();
}

// The event also comes when the window loses activation, hence the isActiveWindow() test. The
// first pass is left to showEvent, and a closed screen is not refreshed.
void Tfrmpgto::changeEvent(QEvent* event)
{
    // Back from a picker or a message: the activation steps again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !primeiraAtivacao_ && !fechada_)
        Ativar();
    QDialog::changeEvent(event);
}

// --- amounts ------------------------------------------------------------------------

void Tfrmpgto::AtualizarValores()
{
    edtbruto->setText(TextoDinheiro(pagamentos.bruto));
    edtdesconto->setText(TextoDinheiro(pagamentos.desconto));
    edtencargos->setText(TextoDinheiro(pagamentos.encargo));
    edtliquido->setText(TextoDinheiro(pagamentos.liquido));
    edtpagamentos->setText(TextoDinheiro(pagamentos.pagamento));
    edtsaldo->setText(TextoDinheiro(pagamentos.saldo));
    edttroco->setText(TextoDinheiro(pagamentos.troco));
    // The field is offered the whole balance, so a plain Enter pays what is left. This overwrites
    // what was typed, so the amount has to be read before the totals are refreshed.
    edtpgto->setText(TextoDinheiro(pagamentos.saldo));
}

double Tfrmpgto::valorDigitado() const { return TextoParaValor(edtpgto->text()); }

Currency Tfrmpgto::moedaDigitada() const { return Moeda(valorDigitado()); }

// The smallest amount that can still settle the sale once the percentage is taken off: a net of
// 200 at 10% gives 180. With no percentage it is the net itself.
Currency Tfrmpgto::menorComDesconto(double percentual) const
{
    // A limit, not an amount: the net less the percentage, unrounded.
    return percentual > 0 ? pagamentos.liquido - pagamentos.liquido * (percentual / 100) : pagamentos.liquido;
}

void Tfrmpgto::aplicarDuasCasas()
{
    const bool centavos = PathSettings(dm().dblocal).get(PathField::Considerar_duas_Casas_decimais);
    edtpgto->setText(AplicaDuasCasasDecimais(edtpgto->text(), centavos));
}

// A preview for the surcharge panel: it works on a temporary line and does not assign the rebuilt
// record to `pagamentos`. The amount is capped at the balance, so 100 typed against a balance of
// 80 counts as 80 plus the surcharge.
Currency Tfrmpgto::comAcrescimo(Currency v) const
{
    TPgto linha;
    linha.liquido = v;
    const Currency saldo = MontarPagamentosDaGrade(pagamentos).saldo;
    AcrescimoNaLinha(linha, acrescimo_percentual, saldo);
    return std::min(v, saldo) + linha.acrescimo_v;
}

void Tfrmpgto::focarValor()
{
    edtpgto->setFocus();
    edtpgto->selectAll();
}

void Tfrmpgto::mostrarEncargo()
{
    if (acrescimo_percentual > 0) {
        lbencargo->setText(QStringLiteral("Encargos ") + FloatToStrBR(acrescimo_percentual) + QStringLiteral("%"));
        lbvalor->setText(QStringLiteral("R$ ") + TextoDinheiro(comAcrescimo(pagamentos.saldo)));
        placa_encargo->show();
    } else {
        for (QLabel* l : {lbencargo, lbvalor})
            ui::setTone(*l, ui::Tone::Highlight);
        placa_encargo->hide();
    }
}

void Tfrmpgto::AdicionarPagamento(const TPgto& pgto)
{
    // A line without ok adds nothing to the grid. Both exits clear executando, or the next Enter
    // would be refused.
    if (!pgto.ok) {
        executando = false;
        return;
    }
    // The pending surcharge on what the line pays of the balance left once
    // its form (and a form's discount) is known.
    TPgto linha = pgto;
    // The balance is taken before this line joins the grid; afterwards the line itself would have
    // reduced it. aposParcelamento then clears the percentage, so a surcharge serves one payment.
    if (acrescimo_percentual > 0)
        AcrescimoNaLinha(linha, acrescimo_percentual, MontarPagamentosDaGrade(pagamentos).saldo);
    AcrescentarLinhaNaGrade(linha);
    aposParcelamento();
    executando = false;
}

// The record from the grid, the fields, the surcharge cleared; OK when
// nothing is left to pay.
void Tfrmpgto::aposParcelamento()
{
    pagamentos = MontarPagamentosDaGrade(pagamentos);
    AtualizarValores();
    acrescimo_percentual = 0;
    for (QLabel* l : {lbencargo, lbvalor})
        ui::setTone(*l, ui::Tone::Highlight);
    placa_encargo->hide();
    // Covering the balance confirms the sale without a further key, so callers must expect the
    // screen to be closed when this returns.
    if (pagamentos.saldo > Currency())
        focarValor();
    else
        btokClick();
}

// A line with evento 1 is not added itself: SelecionarParcelamento takes it, and on success the
// record is rebuilt from the grid. If that returns false the totals stay as they are. Other lines,
// including those without ok, go to AdicionarPagamento.
void Tfrmpgto::aposLinhaOuParcelas(const TPgto& linha)
{
    if (linha.ok && linha.evento == 1) {
        TPgto parcelar = linha;
        parcelar.forma = linha.forma;
        if (SelecionarParcelamento(QString(), parcelar))
            aposParcelamento();
        return;
    }
    AdicionarPagamento(linha);
}

// Does nothing unless the items were repriced, so it can be called before a new discount and on
// cancel alike; a second call finds the flag clear.
void Tfrmpgto::desfazerDescontoNosItens()
{
    if (!descontoNosItens_)
        return;
    RestaurarPrecosItens(precos_);
    descontoNosItens_ = false;
}

void Tfrmpgto::descontoTotalNosItens(Currency valor)
{
    // Given to the items as a form's discount is, the recording books it as
    // the sale's discount; left on the total it would be the part the
    // payments do not cover, its rounding. The freight keeps its value and
    // a service fee follows the items it is reckoned on.
    const Currency frete = HasTerminalState() && terminal().Terminal_Tipo_de_Movimento == 3
                               ? Centavos(terminal().Terminal_Vl_Frete)
                               : Currency();
    // The percentage is reckoned on the items alone: a gross of 110 with 10 of freight and a
    // discount of 5 gives 5 / 100, or 5%. A discount that is not positive, or is as large as the
    // items, leaves them untouched, which also keeps the divisor above zero.
    const Currency itens = pagamentos.bruto - frete;
    if (valor <= Currency() || itens <= valor)
        return;
    AplicarDescontoForma(valor.toDouble() / itens.toDouble() * 100, itens);
    descontoNosItens_ = true;
}

bool Tfrmpgto::supervisorAutoriza()
{
    TLogin& login = terminal().login;
    // An earlier approval may still be set in the shared login, so it is cleared first; a true
    // result then comes from this request.
    login.Usuario_secundario_logado = false;
    AutorizarOperacao(633, true, login, false, QString());
    return login.Usuario_secundario_logado;
}

// Edits the field directly, without going through TeclaPgto, and gives it the focus back so that
// the physical keyboard keeps working after a touch.
void Tfrmpgto::TecladoClick(const QString& tecla)
{
    if (tecla == QLatin1String("Enter"))
        EnterPgto();
    else if (tecla == QLatin1String("<-"))
        edtpgto->backspace();
    else if (tecla == QLatin1String("C"))
        edtpgto->clear();
    else
        edtpgto->insert(tecla);
    edtpgto->setFocus();
}

// --- keys of the amount field ---------------------------------------------------------

bool Tfrmpgto::TeclaPgto(int key, const QString& texto)
{
    // True means the key is used up, false lets the field handle it. The editing keys have to be
    // let through here, as the tests below would swallow them: an arrow has no text and Backspace
    // carries a control character.
    switch (key) {
    case Qt::Key_Escape: btcancelaClick(); return true;
    case Qt::Key_F2: btdescontoClick(); return true;
    case Qt::Key_F7: btclienteClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterPgto(); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return false;
    default: break;
    }
    if (texto.size() != 1)
        return true;
    const QChar c = texto[0];
    // A letter is not text here but the shortcut of a form, applied to the amount already in the
    // field.
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
        LetraPgto(texto);
        return true;
    }
    // Both signs read the typed number as a percentage, while F2 alone reads it as an amount: 10
    // then % asks for 10% off, 10 then F2 for R$ 10 off.
    if (c == u'-' || c == u'%') {
        desconto_percentual = true;
        btdescontoClick();
        return true;
    }
    if (c == u'+') {
        Acrescimo();
        return true;
    }
    // A point is entered as a comma, the decimal sign of these amounts.
    if (c == u'.') {
        edtpgto->insert(S(","));
        return true;
    }
    return !(c.isDigit() || c == u',');
}

bool Tfrmpgto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtpgto && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (TeclaPgto(k->key(), k->text()))
            return true;
    }
    // On release the field already holds the new digit, which it does not on press, so the panel
    // follows what is typed.
    if (watched == edtpgto && event->type() == QEvent::KeyRelease && acrescimo_percentual > 0) {
        const Currency v = moedaDigitada();
        if (v > Currency())
            lbvalor->setText(QStringLiteral("R$ ") + TextoDinheiro(comAcrescimo(v)));
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmpgto::EnterPgto()
{
    // Stops a second Enter while the form choice started by the first is still at work.
    if (executando) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Tenha paciência. O sistema está processando sua requisição !"), 2);
        return;
    }
    executando = true;
    if (valorDigitado() <= 0) {
        executando = false;
        return;
    }
    aplicarDuasCasas();
    const Currency v = moedaDigitada();
    TPgto linha;
    linha.valor = linha.liquido = v;
    TPgto resolvida;
    // Up to 100 above the net the amount goes through as it is: a net of 50 allows 150. Beyond
    // that access 633 is needed, and the line is resolved without a form's discount.
    if (v <= pagamentos.liquido + Currency::fromInt(100)) {
        const double maior =
            dm().dbdados
                .SelectValue(S("Select max(percentual_desconto_forma)as maior_percentual_desconto_forma from formas "
                               "where percentual_desconto_forma>0"))
                .toDouble();
        // The form is not known yet, so the largest discount among the forms sets the limit. With
        // a net of 200 and a maximum of 10%, an amount of 180 may still settle the sale and is
        // resolved with the discount data; 179 is a part payment and is not.
        if (v >= menorComDesconto(maior)) {
            linha.saida = linha.valor;
            linha.valor_bruto = pagamentos.liquido;
            resolvida = ResolverFormaPagamento(linha, true, [this] { desfazerDescontoNosItens(); });
            // The flag records that the items were repriced, so that a cancel or a later total
            // discount puts them back. The amount goes into the record before the grid is read
            // again.
            if (resolvida.ok && resolvida.desconto > Currency()) {
                descontoNosItens_ = true;
                pagamentos.desconto = resolvida.desconto;
            }
        } else {
            resolvida = ResolverFormaPagamento(linha, false);
        }
    } else if (saleScreens().CheckAccess(633)) {
        resolvida = ResolverFormaPagamento(linha, false);
    } else {
        executando = false;
        currentSound().beep();
        MostraAlerta(kValorInvalido, 0);
        return;
    }
    // Cleared before the line is handed on, because the evento 1 path does not clear it and the
    // next Enter would be refused.
    executando = false;
    aposLinhaOuParcelas(resolvida);
}

void Tfrmpgto::LetraPgto(const QString& letra)
{
    if (valorDigitado() <= 0)
        return;
    aplicarDuasCasas();
    const Currency v = moedaDigitada();
    if (ConfignfSettings(dm().dbdados).get(ConfignfField::Permitir_Troco_Alto)
        && v > pagamentos.liquido + Currency::fromInt(100) && !supervisorAutoriza()) {
        currentSound().beep();
        MostraAlerta(kValorInvalido, 0);
        return;
    }
    TPgto linha;
    // Passed on in capitals, so a and A pick the same form.
    linha.atalho = letra.toUpper();
    linha.valor = linha.liquido = v;
    aposLinhaOuParcelas(FormaPagamentoPorAtalho(linha));
}

// The button names the form, so the discount limit comes from that form alone and not from the
// largest one, as in EnterPgto. The margin above the net is 200 here, and beyond it a supervisor
// has to approve.
void Tfrmpgto::btformaClick(int indice)
{
    const Currency v = moedaDigitada();
    if (v <= Currency())
        return;
    TPgto linha;
    linha.forma = FormaDoBotao(*btforma[indice]);
    linha.valor = linha.liquido = v;
    TPgto resolvida;
    if (v <= pagamentos.liquido + Currency::fromInt(200)) {
        // A null percentage becomes 0, and then the limit is the full net.
        const double p =
            dm().dbdados.SelectValue(S("Select percentual_desconto_forma from formas where descricao=?"), {linha.forma})
                .toDouble();
        if (v >= menorComDesconto(p)) {
            linha.saida = linha.valor;
            linha.valor_bruto = pagamentos.liquido;
            resolvida = ResolverFormaPagamento(linha, true, [this] { desfazerDescontoNosItens(); });
            if (resolvida.ok && resolvida.desconto > Currency()) {
                descontoNosItens_ = true;
                pagamentos.desconto = resolvida.desconto;
            }
        } else {
            resolvida = ResolverFormaPagamento(linha, false);
        }
    } else if (supervisorAutoriza()) {
        resolvida = ResolverFormaPagamento(linha, false);
    } else {
        currentSound().beep();
        MostraAlerta(kValorInvalido, 0);
        return;
    }
    AdicionarPagamento(resolvida);
}

void Tfrmpgto::btdesdobraClick(int indice)
{
    const int plano = btdesdobra[indice]->property("tag").toInt();
    const Currency v = moedaDigitada();
    if (plano < 1 || v <= Currency())
        return;
    TPgto linha;
    linha.valor = v;
    // The plan is already chosen, so its code is passed where the evento 1 path passes an empty
    // text. On success the totals are rebuilt from the grid; no line is added here.
    if (SelecionarParcelamento(QString::number(plano), linha))
        aposParcelamento();
}

// --- discount, surcharge, client ---------------------------------------------------------

void Tfrmpgto::btdescontoClick()
{
    // A percentage is checked against 100. An amount has to be above zero, within the balance and
    // below the net: with a net of 100 and 40 already paid, the most is 60.
    const bool aceito = desconto_percentual ? valorDigitado() < 100
                                            : moedaDigitada() > Currency() && moedaDigitada() <= pagamentos.saldo
                                                  && moedaDigitada() < pagamentos.liquido;
    if (!aceito) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Desconto não permitido !"), 0);
        edtpgto->setText(TextoDinheiro(pagamentos.saldo));
        edtpgto->selectAll();
        return;
    }
    if (!saleScreens().CheckAccess(1600)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Usuário não autorizado a realizar a operação !"), 0);
        return;
    }
    // The lines are read afresh from the grid, and a single agreement payment among them is enough
    // to refuse the discount.
    if (PagamentoComConvenio(MontarPagamentosDaGrade(pagamentos).pagamentos)) {
        currentSound().beep();
        MostraAlerta(kDescontoConvenio, 0);
        return;
    }
    aplicarDuasCasas();
    if (desconto_percentual) {
        // The percentage becomes an amount of the gross, so the steps below handle one kind of
        // discount: 10 on a gross of 250 turns into 25.
        edtpgto->setText(TextoDinheiro(Percentual(pagamentos.bruto, valorDigitado())));
        desconto_percentual = false;
    }
    // The total discount replaces a form's: the items go back to their prices.
    desfazerDescontoNosItens();
    // The new discount takes the place of the old one and is not added to it. It is read from the
    // field before AtualizarValores overwrites that with the balance.
    pagamentos.desconto = moedaDigitada();
    descontoTotalNosItens(pagamentos.desconto);
    pagamentos = MontarPagamentosDaGrade(pagamentos);
    AtualizarValores();
    // Earlier payments may already cover the reduced net, and then the sale is confirmed at once.
    if (pagamentos.saldo > Currency())
        focarValor();
    else
        btokClick();
}

void Tfrmpgto::Acrescimo()
{
    aplicarDuasCasas();
    // No line is made yet: the typed number is held as the percentage for the next payment and the
    // field goes back to the balance. Typing 5 and then + shows a 5% surcharge on what is left.
    acrescimo_percentual = valorDigitado();
    edtpgto->setText(TextoDinheiro(pagamentos.saldo));
    mostrarEncargo();
    edtpgto->selectAll();
}

void Tfrmpgto::btclienteClick()
{
    SelecionaClienteVenda(QString(), 1);
    // The choice is left in the terminal's sale client, so the name is read back from there.
    status_cliente->setText(terminal().Venda_cliente.nome);
}

// --- OK and ESC ---------------------------------------------------------------------------

void Tfrmpgto::btokClick()
{
    // The disabled button doubles as a lock against a nested confirmation, since aposParcelamento
    // and btdescontoClick call this method too.
    if (!btok->isEnabled() || fechada_)
        return;
    btok->setEnabled(false);
    pagamentos.ok = true;
    pagamentos = MontarPagamentosDaGrade(pagamentos);
    // With something left to pay the screen stays open: grid and fields are reloaded from the
    // record and the button is enabled again. The record's ok stays true meanwhile, but
    // btcancelaClick and TelaFinalizacaoVenda clear it if the sale is not confirmed.
    if (pagamentos.saldo > Currency()) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Falta pagamento para completar a operação !"),
                      QStringLiteral("R$ ") + TextoDinheiro(pagamentos.saldo), std::nullopt, 0);
        pagamentos = CarregarPagamentosNaGrade(pagamentos);
        AtualizarValores();
        btok->setEnabled(true);
        focarValor();
        return;
    }
    if (eventoDoRegistro(pagamentos) != 2 || pagamentos.desconto.isZero()) {
        // Done on the final record just before closing, with no rebuild from the grid after it.
        pagamentos = EncargoDaVendaNasLinhas(pagamentos);
        fechar(true);
        return;
    }
    currentSound().beep();
    MostraAlerta(kDescontoConvenio, 0);
}

void Tfrmpgto::btcancelaClick()
{
    pagamentos.ok = false;
    // The prices go back before the screen closes, so a cancelled sale keeps the item prices it
    // had when the screen was made.
    desfazerDescontoNosItens();
    fechar(false);
}

void Tfrmpgto::fechar(bool confirmado)
{
    if (fechada_)
        return;
    // Set before accept() or reject(), which hide the window and can bring activation changes;
    // changeEvent then leaves the closed screen alone. The grid layout is saved on confirm and
    // cancel alike.
    fechada_ = true;
    GridLayoutFile::write(ProgramFolder::file(kLayoutGrade), GridLayoutFile::capture(*dbgridpgto));
    LiberaMemoria();
    if (confirmado)
        accept();
    else
        reject();
}

TPagamento TelaFinalizacaoVenda(const TPagamento& entrada)
{
    // The dialog lives only during this call. The record is copied in before exec, because the
    // first activation loads the grid from it, and is copied out before the form is destroyed.
    Tfrmpgto form(ModalDialogs::mainWindow());
    form.pagamentos = entrada;
    ModalDialogs::exec(form, {form.windowTitle(), TextoDinheiro(entrada.bruto)});
    if (!form.fechada())
        form.pagamentos.ok = false; // left open by a test's responder: as ESC
    return form.pagamentos;
}

/*
 * Receives payment for a list of titles and settles them once the balance is covered.
 * ReceberTitulos hands over the titles and the client, and the first show runs Ativar, which
 * prepares the payment buttons and empties the shared payment table dmfiscal().tblpgto. Typed keys
 * and buttons build a TPgto that encaminha turns into a payment line or an instalment plan. These
 * changes end in AtualizarTotais, which redraws the form and calls btokClick by itself when
 * nothing is left to pay. Closing goes through btcancelaClick, which empties the payment table
 * again.
 */
#include "clients/ui/ufimcr.h"

#include "clients/ui/CamposCliente.h"
#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/DisplayNames.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "payments/BotaoFormaPagamento.h"
#include "payments/FormasPagamento.h"
#include "payments/GradePagamentos.h"
#include "payments/Parcelamento.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/TerminalState.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "core/Utf8.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kValorInvalido = S("Pagamento com valor inválido !");

// Alert type 0 just informs. The calls elsewhere with type 1 ask a question and act on the answer.
void aviso(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// A bold 12-point total the operator reads.
constexpr ui::FieldStyle kTotal{.access = ui::Access::Shown, .minimumWidth = 150, .alignRight = true, .points = 12};

// A zero date means none and gives an empty cell, for instance for a title without a due date.
QString dataDoModelo(qvfiscal::TDateTime d)
{
    return d == 0 ? QString() : FromModelDate(d).date().toString(S("dd/MM/yyyy"));
}

} // namespace

Tfrmfimcr::Tfrmfimcr(QWidget* parent) : QDialog(parent)
{
    setObjectName(S("frmfimcr"));
    setWindowTitle(S("Recebimento de títulos"));
    QLabel* titulo = ui::titleBar(this, S("Recebimento de títulos"), ui::TitleSize::Large, "titulo");

    montaListas();
    QGridLayout* totais = montaTotais();

    QHBoxLayout* formas = montaFormas();
    teclado = new TecladoNumerico(this);
    teclado->setObjectName(S("teclado"));

    btok = new QPushButton(S("&Ok"), this);
    btok->setObjectName(S("btok"));
    btdesconto = new QPushButton(S("F2 - Encerrar com desconto"), this);
    btdesconto->setObjectName(S("btdesconto"));
    btcancela = new QPushButton(S("ESC - Cancelar"), this);
    btcancela->setObjectName(S("btcancela"));
    for (QPushButton* b : {btok, btdesconto, btcancela}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
    }

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(S("Títulos"), this));
    esquerda->addWidget(dbgridcr, 3);
    esquerda->addWidget(pncr);
    esquerda->addWidget(new QLabel(S("Pagamentos"), this));
    esquerda->addWidget(dbgridpgto, 2);
    auto* direita = new QVBoxLayout;
    direita->addLayout(totais);
    direita->addWidget(teclado);
    direita->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 3);
    meio->addLayout(direita, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btdesconto);
    botoes->addStretch();
    botoes->addWidget(btok);
    botoes->addWidget(btcancela);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(titulo);
    principal->addLayout(meio, 1);
    principal->addLayout(formas);
    principal->addLayout(botoes);
    resize(1000, 660);

    // Comes after the three builders, since it connects and filters widgets they create.
    ligaBotoes();
    pncr->hide();
}

// The grid rows follow the order of tblcr, and btapagaClick uses the row number as an index into
// it. Sorting the grid would break that link.
void Tfrmfimcr::montaListas()
{
    titulos_ = new QStandardItemModel(0, 4, this);
    titulos_->setHorizontalHeaderLabels({S("Data"), S("Documento"), S("Valor R$"), S("Vencimento")});
    pagamentos_ = new QStandardItemModel(0, 2, this);
    pagamentos_->setHorizontalHeaderLabels({S("Forma"), S("Líquido R$")});
    dbgridcr = ui::readOnlyGrid(this, "dbgridcr", {.stretchLast = true});
    dbgridcr->setModel(titulos_);
    dbgridpgto = ui::readOnlyGrid(this, "dbgridpgto", {.stretchLast = true});
    dbgridpgto->setModel(pagamentos_);
    dbgridcr->setColumnWidth(0, 95);
    dbgridcr->setColumnWidth(1, 140);
    dbgridcr->setColumnWidth(2, 110);
    dbgridpgto->setColumnWidth(0, 220);

    pncr = new QWidget(this);
    pncr->setObjectName(S("pncr"));
    btapaga = new QPushButton(S("-"), pncr);
    btapaga->setObjectName(S("btapaga"));
    btlimpa = new QPushButton(S("X"), pncr);
    btlimpa->setObjectName(S("btlimpa"));
    for (QPushButton* b : {btapaga, btlimpa}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(40);
    }
    auto* pncrLayout = new QHBoxLayout(pncr);
    pncrLayout->setContentsMargins(0, 0, 0, 0);
    pncrLayout->addWidget(btapaga);
    pncrLayout->addWidget(btlimpa);
    pncrLayout->addStretch();
}

QGridLayout* Tfrmfimcr::montaTotais()
{
    edtbruto = ui::textField(this, "edtbruto", kTotal);
    edtdesconto = ui::textField(this, "edtdesconto", kTotal);
    edtencargos = ui::textField(this, "edtencargos", kTotal);
    edtliquido = ui::textField(this, "edtliquido", kTotal);
    edtpagamentos = ui::textField(this, "edtpagamentos", kTotal);
    edtsaldo = ui::textField(this, "edtsaldo", kTotal);
    edttroco = ui::textField(this, "edttroco", kTotal);
    edtsaldo->setStyleSheet(S("color: maroon"));
    ui::setTone(*edttroco, ui::Tone::Navy);
    edtpgto = new QLineEdit(this);
    edtpgto->setObjectName(S("edtpgto"));
    edtpgto->setAlignment(Qt::AlignRight);
    QFont grande = edtpgto->font();
    grande.setPointSize(16);
    grande.setBold(true);
    edtpgto->setFont(grande);

    auto* totais = new QGridLayout;
    int linha = 0;
    auto rotulo = [&](const char* texto, QWidget* campo) {
        totais->addWidget(new QLabel(S(texto), this), linha, 0, Qt::AlignRight);
        totais->addWidget(campo, linha++, 1);
    };
    rotulo("Valor bruto R$", edtbruto);
    rotulo("Desconto R$", edtdesconto);
    rotulo("Encargos R$", edtencargos);
    rotulo("Líquido R$", edtliquido);
    rotulo("Valor pago R$", edtpagamentos);
    rotulo("Saldo pagar R$", edtsaldo);
    rotulo("Troco R$", edttroco);
    rotulo("Pagamento R$", edtpgto);
    return totais;
}

QHBoxLayout* Tfrmfimcr::montaFormas()
{
    auto* formas = new QHBoxLayout;
    for (std::size_t i = 0; i < btforma.size(); ++i) {
        btforma[i] = new QPushButton(this);
        btforma[i]->setObjectName(QStringLiteral("btforma%1").arg(i + 1));
        btforma[i]->setFocusPolicy(Qt::NoFocus);
        btforma[i]->setMinimumHeight(48);
        // The row shares its width among the buttons; each caption's font
        // fits the share it gets, never the other way round.
        btforma[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        btforma[i]->setIconSize(QSize(32, 32));
        // Buttons start hidden, and Ativar shows as many as there are payment forms to offer.
        btforma[i]->hide();
        formas->addWidget(btforma[i]);
        // The index is captured by value, so each button keeps its own after the loop has moved
        // on. The object names count from 1, the index from 0.
        connect(btforma[i], &QPushButton::clicked, this, [this, i] { btformaClick(static_cast<int>(i)); });
    }
    return formas;
}

// The filter goes on the three widgets that take the keyboard, so ESC and F2 work from the amount
// field and from both grids.
void Tfrmfimcr::ligaBotoes()
{
    connect(btok, &QPushButton::clicked, this, &Tfrmfimcr::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmfimcr::btcancelaClick);
    connect(btdesconto, &QPushButton::clicked, this, &Tfrmfimcr::btdescontoClick);
    connect(btapaga, &QPushButton::clicked, this, &Tfrmfimcr::btapagaClick);
    connect(btlimpa, &QPushButton::clicked, this, &Tfrmfimcr::btlimpaClick);
    for (QWidget* w :
         {static_cast<QWidget*>(edtpgto), static_cast<QWidget*>(dbgridcr), static_cast<QWidget*>(dbgridpgto)})
        w->installEventFilter(this);
}

Tfrmfimcr::~Tfrmfimcr() = default;

void Tfrmfimcr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive more than one show event. Running Ativar again would empty the payments
    // already entered.
    if (!ativado_)
        Ativar();
}

void Tfrmfimcr::Ativar()
{
    // Set first, because AtualizarTotais below can reach btokClick and open an alert before this
    // method returns.
    ativado_ = true;
    pncr->hide();
    // The coalesce keeps forms whose evento is null. Forms with evento 2 are left out, the same
    // ones encaminha refuses for a receipt.
    const RowSet formas =
        dm().dbdados.Select(S("select descricao,arquivo_imagem,atalho from formas where ordem_touch is not null and "
                              "coalesce(evento,0)<>2 order by ordem_touch"));
    std::size_t i = 0;
    for (const Row& f : formas.rows) {
        // Forms beyond the number of buttons are not shown; they follow ordem_touch, so the last
        // ones drop out.
        if (i >= btforma.size())
            break;
        QPushButton* b = btforma[i++];
        const QString imagem = f.value(1).toString();
        // Without an existing image file the button gets an empty icon and relies on its caption.
        b->setIcon(!imagem.isEmpty() && QFile::exists(imagem) ? QIcon(imagem) : QIcon());
        LegendaFormaPagamento(*b, f.value(2).toString(), f.value(0).toString());
        b->show();
    }
    // Lines left in the shared table would count as payments for these titles, so it is emptied
    // before the totals are worked out.
    Esvaziar(dmfiscal().tblpgto);
    AtualizarTotais();
}

double Tfrmfimcr::valorDigitado() const { return TextoParaValor(edtpgto->text()); }

// Accepts digits, spaces, commas and points. An empty field also passes, since there is no
// character to refuse.
bool Tfrmfimcr::soNumeroDigitado() const
{
    for (QChar c : edtpgto->text())
        if (!c.isDigit() && c != u' ' && c != u',' && c != u'.')
            return false;
    return true;
}

// The payments have no list of their own in this form: each call rebuilds them from the payment
// grid's table, so a line added there counts at the next call.
QList<TPgto> Tfrmfimcr::Pagamentos() const { return MontarPagamentosDaGrade(TPagamento{}).pagamentos; }

void Tfrmfimcr::mostraListas()
{
    // Both grids are rebuilt from nothing, which also drops the current row. The models own the
    // items appended to them.
    titulos_->setRowCount(0);
    for (const TituloReceber& t : tblcr) {
        auto* valor = new QStandardItem(FormataValor(t.valor).trimmed());
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        titulos_->appendRow({new QStandardItem(dataDoModelo(t.data)), new QStandardItem(t.documento), valor,
                             new QStandardItem(dataDoModelo(t.vencimento))});
    }
    pagamentos_->setRowCount(0);
    for (const TPgto& p : Pagamentos()) {
        auto* liquido = new QStandardItem(FormataValor(p.liquido).trimmed());
        liquido->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pagamentos_->appendRow({new QStandardItem(p.forma), liquido});
    }
}

// Has to run after each change to the titles, payments or percentages. The percentages apply to
// the gross value: with a gross of 200 and p_desconto at 5, vl_descontos is 10. The balance is
// offered as the next payment and selected, so typing replaces it and ENTER accepts it.
void Tfrmfimcr::AtualizarTotais()
{
    mostraListas();
    const QList<TPgto> pagamentos = Pagamentos();
    totais_ = TotaisDaQuitacao(tblcr, pagamentos, p_desconto, p_encargo);
    vl_descontos = totais_.bruto.toDouble() * p_desconto / 100;
    vl_encargos = totais_.bruto.toDouble() * p_encargo / 100;
    edtbruto->setText(FormataValor(totais_.bruto).trimmed());
    edtdesconto->setText(FormataValor(totais_.desconto).trimmed());
    edtencargos->setText(FormataValor(totais_.encargos).trimmed());
    edtliquido->setText(FormataValor(totais_.liquido).trimmed());
    edtpagamentos->setText(FormataValor(totais_.pago).trimmed());
    edtsaldo->setText(FormataValor(totais_.saldo).trimmed());
    edttroco->setText(FormataValor(totais_.troco).trimmed());
    edtpgto->setText(FormataValor(totais_.saldo).trimmed());
    edtpgto->selectAll();
    edtpgto->setFocus();
    // The balance is read from the field, so the figure the operator sees decides. At zero or
    // below, the settlement starts without waiting for Ok, which means a payment, a discount or
    // the removal of a title can each finish the receipt.
    if (!(TextoParaValor(edtsaldo->text()) > 0))
        btokClick();
}

void Tfrmfimcr::AdicionarPagamento(const TPgto& pgto)
{
    // A payment that was not completed has ok false and leaves the grid and totals alone.
    if (!pgto.ok)
        return;
    AcrescentarLinhaNaGrade(pgto);
    AtualizarTotais();
}

bool Tfrmfimcr::supervisorAutoriza()
{
    TLogin& login = terminal().login;
    // Cleared before asking, so an authorisation given earlier does not count for this request.
    // The answer comes back through this flag in the shared login.
    login.Usuario_secundario_logado = false;
    AutorizarOperacao(633, true, login, false, QString());
    return login.Usuario_secundario_logado;
}

// Returns true when the key is taken, and eventFilter then keeps it from the field. Minus and plus
// turn the typed number into a discount or surcharge percentage, and a letter is the shortcut of a
// payment form.
bool Tfrmfimcr::TeclaPgto(int key, const QString& texto)
{
    switch (key) {
    case Qt::Key_Escape: btcancelaClick(); return true;
    case Qt::Key_F2: btdescontoClick(); return true;
    case Qt::Key_Minus: PercentualDigitado(true); return true;
    case Qt::Key_Plus: PercentualDigitado(false); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterPgto(); return true;
    default: break;
    }
    // Keys that carry no single character, such as the arrows, go on to the field.
    if (texto.size() != 1)
        return false;
    const QChar c = texto.front();
    // The point of a numeric keypad is entered as a decimal comma.
    if (c == u'.') {
        edtpgto->insert(S(","));
        return true;
    }
    if (c.isLetter()) {
        LetraPgto(texto);
        return true;
    }
    // Only figures, the comma and backspace reach the field.
    return !(c.isDigit() || c == u',' || c == u'\b');
}

// Takes the field's number as a percentage, not an amount: 10 followed by minus sets p_desconto to
// 10. It replaces the former percentage instead of adding to it.
void Tfrmfimcr::PercentualDigitado(bool desconto)
{
    if (!soNumeroDigitado())
        return;
    (desconto ? p_desconto : p_encargo) = valorDigitado();
    AtualizarTotais();
}

void Tfrmfimcr::btdescontoClick()
{
    // The gross value must be above zero, as it is the divisor below.
    if (!soNumeroDigitado() || !(totais_.bruto > Currency()))
        return;
    // Here the field holds an amount of money. With a gross of 300 and 290 paid, the 10 left in
    // the field gives 3.33333 percent, and 300 * 3.33333 / 100 is 9.99999. Two decimal places
    // would give 3.33 and 9.99, a cent short, so the five places matter.
    p_desconto = ArredondaABNT(valorDigitado() / totais_.bruto.toDouble() * 100, 5);
    AtualizarTotais();
}

// ENTER names no payment form, so ResolverFormaPagamento receives just the value and settles the
// form. The amount must be above zero and the user needs access 633, the same number
// supervisorAutoriza asks for.
void Tfrmfimcr::EnterPgto()
{
    const double v = valorDigitado();
    if (!(v > 0))
        return;
    if (!VerificarAcesso(633)) {
        aviso(kValorInvalido);
        return;
    }
    TPgto p;
    p.valor = p.liquido = Moeda(v);
    encaminha(ResolverFormaPagamento(p, false), false);
}

void Tfrmfimcr::LetraPgto(const QString& letra)
{
    if (!(valorDigitado() > 0))
        return;
    // This may rewrite the typed amount according to the setting, so the value has to be read
    // again afterwards.
    edtpgto->setText(AplicaDuasCasasDecimais(
        edtpgto->text(), PathSettings(dm().dblocal).get(PathField::Considerar_duas_Casas_decimais)));
    const double v = valorDigitado();
    if (ConfignfSettings(dm().dbdados).get(ConfignfField::Permitir_Troco_Alto)
        && Moeda(v) > totais_.liquido + Currency::fromInt(200) && !supervisorAutoriza()) {
        aviso(kValorInvalido);
        return;
    }
    TPgto p;
    p.atalho = letra.toUpper();
    p.valor = p.liquido = Moeda(v);
    encaminha(FormaPagamentoPorAtalho(p), false);
}

void Tfrmfimcr::btformaClick(int indice)
{
    const double v = valorDigitado();
    if (!(v > 0))
        return;
    // An amount more than 200 above the net total needs a supervisor. With a net of 150, a payment
    // of 350 passes and 350,01 asks. The comparison comes first, so the request appears just when
    // the limit is exceeded.
    if (Moeda(v) > totais_.liquido + Currency::fromInt(200) && !supervisorAutoriza()) {
        aviso(kValorInvalido);
        return;
    }
    TPgto p;
    // The form is read back from the button that Ativar captioned, so the index serves only to
    // find the button.
    p.forma = FormaDoBotao(*btforma[static_cast<std::size_t>(indice)]);
    p.valor = p.liquido = Moeda(v);
    encaminha(ResolverFormaPagamento(p, false), true);
}

// Meeting point of the three ways to enter a payment. Evento 2 is refused with a message. Evento 1
// opens an instalment plan when it comes from the keyboard, but is added as a payment line when it
// comes from a button, like the remaining forms.
void Tfrmfimcr::encaminha(const TPgto& pgto, bool doBotao)
{
    if (!pgto.ok)
        return;
    if (pgto.evento == 2) {
        aviso(doBotao ? S("Esta operação não comporta lançamento para convênio !")
                      : S("Esta operação não permite lançamento de valor para convênio !"));
        return;
    }
    if (pgto.evento == 1 && !doBotao) {
        Reparcelar(QString(), pgto);
        return;
    }
    AdicionarPagamento(pgto);
}

// An empty plano means the operator picks the plan from a list.
void Tfrmfimcr::Reparcelar(const QString& plano, const TPgto& pgto)
{
    // The new titles are the titles' client's; only a list without titles
    // asks whose they are. The sale in progress is never touched.
    if (cliente <= 1) {
        PedidoCliente pedido;
        pedido.consulta = true;
        const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
        // Codes of 1 and below count as no client. The choice is stored in the form, so btokClick
        // later settles under the same client.
        if (escolhido.codigo && *escolhido.codigo > 1)
            cliente = *escolhido.codigo;
    }
    QString codigo = plano;
    // The order of the conditions matters: the plan list opens only once a client is known and no
    // plan was passed in.
    if (cliente > 1 && codigo.isEmpty() && EscolherParcelamento()) {
        DataSet& t = TabelaParcelamentos();
        codigo = t.IsEmpty() ? QString() : t.FieldByName(S("codigo")).AsString();
    }
    if (cliente <= 1 || codigo.isEmpty()) {
        aviso(S("Seleção cancelada pelo operador !"));
        return;
    }
    GerarParcelamento(codigo, pgto.forma, pgto.valor);
    // The totals are worked out again from the payment table, so what GerarParcelamento put there
    // is counted.
    AtualizarTotais();
}

void Tfrmfimcr::btapagaClick()
{
    const int linha = dbgridcr->currentIndex().row();
    // Without a current title there is nothing to remove. This also covers the moment after a
    // redraw, when the grid has no current row.
    if (linha < 0 || linha >= tblcr.size())
        return;
    currentSound().beep();
    if (!MostraAlerta(S("Retirar o título da lista de pagamentos ?!"), 1))
        return;
    tblcr.removeAt(linha);
    // Removing a title lowers the balance, so payments already entered may now cover it and start
    // the settlement.
    AtualizarTotais();
}

void Tfrmfimcr::btlimpaClick()
{
    if (tblcr.isEmpty())
        return;
    if (!MostraAlerta(S("Remover todos os títulos selecionados da lista de pagamento ?!"), 1))
        return;
    tblcr.clear();
    AtualizarTotais();
}

// Reached from the Ok button and from AtualizarTotais. quitando_ stops a second entry while a
// settlement is running, and quitado stops one after it succeeded.
void Tfrmfimcr::btokClick()
{
    if (quitando_ || quitado)
        return;
    if (TextoParaValor(edtsaldo->text()) > 0) {
        aviso(S("Falta pagamento para realizar a quitação !"));
        return;
    }
    // A snapshot of titles, payments and percentages. The receipt is printed from this same
    // object, so it matches what was settled.
    QuitacaoTitulos q;
    q.cliente = cliente;
    q.nome = dm().dbdados.SelectValue(S("select nome from cliente where codigo=?"), {cliente}).toString();
    q.titulos = tblcr;
    q.pagamentos = Pagamentos();
    q.p_desconto = p_desconto;
    q.p_encargo = p_encargo;
    quitando_ = true;
    QuitacaoFeita r;
    try {
        r = QuitarTitulos(dm().dbdados, terminal(), q);
    } catch (const std::exception& e) {
        // The flag is released after a failure, so the operator can try again with the titles and
        // payments still in the form.
        quitando_ = false;
        aviso(QString::fromUtf8(e.what()));
        return;
    }
    quitando_ = false;
    LiberaMemoria();
    // Another terminal settled one of the titles first, so the form closes and the payments
    // entered here are discarded.
    if (r.resultado == ResultadoQuitacao::JaQuitados) {
        aviso(S("Um dos títulos já foi quitado em outro terminal. Nada foi gravado !"));
        btcancelaClick();
        return;
    }
    if (r.resultado == ResultadoQuitacao::Feita) {
        // Set before the question, so a further btokClick while the alert is open returns at once.
        quitado = true;
        if (MostraAlerta(S("Imprimir comprovante de quitação ?!"), 1))
            imprimeComprovante(q);
    }
    btcancelaClick();
}

void Tfrmfimcr::imprimeComprovante(const QuitacaoTitulos& q)
{
    // The printer is configured before its widths and expanded-text tags are read for the receipt
    // layout.
    ConfigurarImpressoraTexto(99);
    ImpressoraRecibo impressora;
    impressora.largura = LarguraImpressora();
    impressora.expandida = LarguraImpressoraExpandida();
    impressora.ativaExpandido = TagAtivaExpandido();
    impressora.desativaExpandido = TagDesativaExpandido();
    ImprimirTextoComCabecalho(LinhasComprovanteQuitacaoTitulos(q, Clock::now(), impressora), true);
}

// Also the normal way out after a settlement, so the dialog result is Rejected in that case too;
// quitado tells whether it was done.
void Tfrmfimcr::btcancelaClick()
{
    Esvaziar(dmfiscal().tblpgto);
    reject();
}

bool Tfrmfimcr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == dbgridcr)
        pncr->show();
    else if (event->type() == QEvent::FocusOut && watched == dbgridcr)
        pncr->setVisible(btapaga->underMouse() || btlimpa->underMouse());
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == edtpgto)
            return TeclaPgto(k->key(), k->text());
        // QDialog's own ESC handling would close the form without emptying the payment table, so
        // the key is taken here.
        if (k->key() == Qt::Key_Escape) {
            btcancelaClick();
            return true;
        }
        if (k->key() == Qt::Key_F2) {
            btdescontoClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReceberTitulos(const QList<TituloReceber>& tblcr)
{
    Tfrmfimcr f(ModalDialogs::mainWindow());
    // The titles and client must be in place before exec, because showing the form runs Ativar and
    // its first totals. The form works on its own list, so removing titles leaves the caller's
    // untouched.
    f.tblcr = tblcr;
    if (!tblcr.isEmpty())
        f.cliente = dm().dbdados.SelectValue(S("select codigo from ficha where nro=?"), {tblcr.front().nro}).toInt();
    ModalDialogs::exec(f, {f.windowTitle()});
}

/*
 * Lets the operator confirm where, when and for what fee a sale is delivered. ConfirmarTeleEntrega
 * puts the client and address codes into two hidden fields, and FormActivate then fills the
 * visible ones in layers: client row, chosen address row, loaded order. Two snapshots taken along
 * the way, registro_ before the order's layer and carregado_ after it, later tell what differs
 * from the registry and what the operator edited. Confirmar saves the edits in one transaction,
 * hands fee, delivery moment and note lines to the terminal state and closes the dialog.
 */
#include "clients/ui/ufimteleentrega.h"

#include "clients/ClientRecord.h"
#include "clients/ui/CamposCliente.h"
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/SchemaManifest.h"
#include "core/SharedRecords.h"
#include "core/TotaisPre.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The registry's columns of the fields, in the fields' order (camposRegistro).
const char* const kColunasCliente[] = {"nome", "fantasia", "endereco", "numero",     "complemento", "bairro",
                                       "cep",  "cidade",   "uf",       "referencia", "vl_frete"};

} // namespace

// The build order matters: montaGrade places the widgets montaCampos created, and ligaTeclas
// chains the fields to btavancar, so both fields and buttons must exist before it runs.
Tfrmfimteleentrega::Tfrmfimteleentrega(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmfimteleentrega"));
    setWindowTitle(QStringLiteral("Confirmação dos dados para Tele Entrega"));
    QFont fonte = font();
    fonte.setPointSize(11);
    setFont(fonte);
    lbtitulo = new QLabel(QStringLiteral("ENTREGA A DOMICILIO"), this);
    lbtitulo->setObjectName(QStringLiteral("lbtitulo"));
    lbtitulo->setAlignment(Qt::AlignCenter);
    ui::setRole(*lbtitulo, ui::Role::LargeTitleBar);

    montaCampos();

    auto botao = [this](QPushButton*& b, const char* nome, const QString& texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Push buttons in a QDialog are auto-default, so ENTER in a field could press one of them.
        // With that off, ENTER is left to the event filters.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
    };
    botao(btcarregar, "btcarregar", QStringLiteral("F2 - Carregar os dados originais"));
    botao(btmaps, "btmaps", QStringLiteral("F3 - Ver no MAPS"));
    botao(btavancar, "btavancar", QStringLiteral("ENTER - Avançar"));
    // These two do not take the focus, so clicking them leaves the cursor in the field being
    // edited.
    btcarregar->setFocusPolicy(Qt::NoFocus);
    btmaps->setFocusPolicy(Qt::NoFocus);

    QGridLayout* g = montaGrade();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btcarregar);
    botoes->addWidget(btmaps);
    botoes->addStretch();
    botoes->addWidget(btavancar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lbtitulo);
    v->addLayout(g);
    v->addLayout(botoes);
    resize(900, 560);

    ligaTeclas();
    // The forecast is the current time plus the minutes typed, so it must be redrawn each second
    // even while nobody types.
    timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &Tfrmfimteleentrega::MostrarPrevisao);
    timer->start();
    ModalDialogs::centreOnMainWindow(*this);
}

void Tfrmfimteleentrega::montaCampos()
{
    using enum Caixa;
    edtnome = CampoCliente(this, "edtnome", 60, Maiusculas);
    edtfantasia = CampoCliente(this, "edtfantasia", 60, Maiusculas);
    edtendereco = CampoCliente(this, "edtendereco", 50, Maiusculas);
    edtnro = CampoCliente(this, "edtnro", 8, Digitos);
    edtcomplemento = CampoCliente(this, "edtcomplemento", 30, Maiusculas);
    edtbairro = CampoCliente(this, "edtbairro", 30, Maiusculas);
    edtcep = CampoCliente(this, "edtcep", 9, Digitos);
    edtcidade = CampoCliente(this, "edtcidade", 30, Maiusculas);
    edtuf = CampoCliente(this, "edtuf", 2, Maiusculas);
    edtreferencia = CampoCliente(this, "edtreferencia", 80, Maiusculas);
    edttempo = CampoCliente(this, "edttempo", 4, Digitos);
    edtfrete = CampoCliente(this, "edtfrete", 12, Livre);
    edtfrete->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtfrete));
    edtobs1 = CampoCliente(this, "edtobs1", 100, Maiusculas);
    edtobs2 = CampoCliente(this, "edtobs2", 100, Maiusculas);
    edtobs3 = CampoCliente(this, "edtobs3", 100, Maiusculas);
    edtobs4 = CampoCliente(this, "edtobs4", 100, Maiusculas);
    // Hidden fields used as the dialog's keys: the client's `codigo` and the `indice` of a cli2
    // row. An empty second one means the client's own address is in use.
    edtcodigo = CampoCliente(this, "edtcodigo", 0, Livre);
    edtcodigo_endereco = CampoCliente(this, "edtcodigo_endereco", 0, Livre);
    edtcodigo->hide();
    edtcodigo_endereco->hide();
    lb_dt_hr_entrega = new QLabel(this);
    lb_dt_hr_entrega->setObjectName(QStringLiteral("lb_dt_hr_entrega"));
    lb_dt_hr_entrega->setAlignment(Qt::AlignCenter);
    lb_dt_hr_entrega->setStyleSheet(QStringLiteral("background: yellow; color: black; font: bold 14pt; padding: 4px"));
}

QGridLayout* Tfrmfimteleentrega::montaGrade()
{
    auto* g = new QGridLayout;
    auto par = [this, g](QWidget* w, const QString& rotulo, int linha, int coluna, int span) {
        g->addWidget(new QLabel(rotulo, this), linha * 2, coluna, 1, span);
        g->addWidget(w, linha * 2 + 1, coluna, 1, span);
    };
    par(edtnome, QStringLiteral("Nome do Cliente"), 0, 0, 4);
    par(edtfantasia, QStringLiteral("Nome fantasia / Apelido"), 0, 4, 2);
    par(edtendereco, QStringLiteral("Endereço"), 1, 0, 4);
    par(edtnro, QStringLiteral("Nro."), 1, 4, 1);
    par(edtcomplemento, QStringLiteral("Complemento"), 1, 5, 1);
    par(edtbairro, QStringLiteral("Bairro"), 2, 0, 2);
    par(edtcep, QStringLiteral("CEP"), 2, 2, 1);
    par(edtcidade, QStringLiteral("Cidade"), 2, 3, 2);
    par(edtuf, QStringLiteral("UF"), 2, 5, 1);
    par(edtreferencia, QStringLiteral("Referência do endereço para o entregador"), 3, 0, 6);
    par(edtfrete, QStringLiteral("Taxa de entrega R$"), 4, 0, 1);
    par(edttempo, QStringLiteral("Tempo p/ entrega"), 4, 1, 1);
    g->addWidget(lb_dt_hr_entrega, 9, 2, 1, 4);
    auto* obs = new QLabel(QStringLiteral("Informações adicionais\ndo pedido"), this);
    g->addWidget(obs, 10, 0, 4, 1);
    int linha = 10;
    for (QLineEdit* e : {edtobs1, edtobs2, edtobs3, edtobs4})
        g->addWidget(e, linha++, 1, 1, 5);
    return g;
}

void Tfrmfimteleentrega::ligaTeclas()
{
    // The order ENTER and the arrows follow: the minutes and the four lines
    // before the fee, whose ENTER confirms.
    const QList<QWidget*> ordem{edtnome, edtfantasia, edtendereco, edtnro,        edtcomplemento, edtbairro,
                                edtcep,  edtcidade,   edtuf,       edtreferencia, edttempo,       edtobs1,
                                edtobs2, edtobs3,     edtobs4,     edtfrete,      btavancar};
    // setTabOrder links one pair at a time, so the pairs have to be given in sequence for the
    // chain to hold.
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    for (QWidget* w : ordem) {
        if (w == btavancar)
            continue;
        // ENTER, ESC and the quotes never reach the text.
        EditKeys::install(w, nullptr, {.arrows = true, .dropped = QStringLiteral("\"'")});
        // Qt runs the filter installed last first. Installed after EditKeys, the dialog's
        // eventFilter sees ESC, F2, F3 and the fee's ENTER ahead of filters already on the field.
        w->installEventFilter(this);
    }
    btavancar->installEventFilter(this);
    connect(btavancar, &QPushButton::clicked, this, &Tfrmfimteleentrega::Confirmar);
    connect(btcarregar, &QPushButton::clicked, this, &Tfrmfimteleentrega::CarregarDados);
    connect(btmaps, &QPushButton::clicked, this, &Tfrmfimteleentrega::btmapsClick);
    connect(edttempo, &QLineEdit::textChanged, this, &Tfrmfimteleentrega::MostrarPrevisao);
    connect(edtfrete, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(u'.')) {
            const int pos = edtfrete->cursorPosition();
            edtfrete->setText(QString(t).replace(u'.', u','));
            edtfrete->setCursorPosition(pos);
        }
    });
}

// Position i here must match kColunasCliente[i] and the columns of the selects: 0 and 1 are the
// names, 2 to 9 the address, 10 the fee. Other methods rely on these ranges, so a new field means
// changing them too.
QList<QLineEdit*> Tfrmfimteleentrega::camposRegistro() const
{
    return {edtnome, edtfantasia, edtendereco, edtnro,        edtcomplemento, edtbairro,
            edtcep,  edtcidade,   edtuf,       edtreferencia, edtfrete};
}

// Returns the order in the terminal state, not a copy, when it is loaded and carries an address or
// a fee above zero. Null means the sale follows the registry, and callers use that to choose their
// path.
const TPedido* Tfrmfimteleentrega::pedidoDeEntrega()
{
    const TPedido& pedido = terminal().pedido_geral_sistema;
    return pedido.carregada && (PedidoComEndereco(pedido) || pedido.entrega_taxa_entrega > Currency()) ? &pedido
                                                                                                       : nullptr;
}

// Also serves as the undo of F2 and ESC, since it overwrites what was typed, except the minutes.
// When the client is not found it returns before touching any field or snapshot.
void Tfrmfimteleentrega::CarregarDados()
{
    Database& b = dm().dbdados;
    const RowSet cliente = b.Select(QStringLiteral("select nome,fantasia,endereco,numero,complemento,bairro,cep,"
                                                   "cidade,uf,referencia,vl_frete from cliente where codigo=?"),
                                    {edtcodigo->text().toLongLong()});
    if (cliente.rows.empty())
        return;
    const QList<QLineEdit*> campos = camposRegistro();
    const Row& c = cliente.rows.front();
    // Stops before the last field: the fee is a number and is formatted separately below.
    for (int i = 0; i + 1 < campos.size(); ++i)
        campos[i]->setText(c.value(i).toString());
    edtfrete->setText(FormataValor(c.value(10).toDouble()).trimmed());
    const TerminalState& s = terminal();
    edtobs1->setText(s.obs_linha_1);
    edtobs2->setText(s.obs_linha_2);
    edtobs3->setText(s.obs_linha_3);
    edtobs4->setText(s.obs_linha_4);
    if (!edtcodigo_endereco->text().isEmpty()) {
        const RowSet e = b.Select(QStringLiteral("select endereco,numero,complemento,bairro,cep,cidade,uf,referencia,"
                                                 "taxa from cli2 where indice=?"),
                                  {edtcodigo_endereco->text().toLongLong()});
        if (!e.rows.empty()) {
            const Row& r = e.rows.front();
            // The address row has no names, so its column 0 lands in field 2 and its column 7 in
            // field 9. The names stay as the client row gave them.
            for (int i = 0; i < 8; ++i)
                campos[i + 2]->setText(r.value(i).toString());
            edtfrete->setText(FormataValor(r.value(8).toDouble()).trimmed());
        }
    }
    // Taken before the order's data is applied, so enderecoDaVenda can tell an order address that
    // differs from the registry's.
    for (QLineEdit* e : campos)
        registro_[e] = e->text();
    // A loaded order is delivered where and for the fee it says: its data
    // are the original ones of this sale. A part of it delivered after the
    // part that charged its fee goes without one.
    if (const TPedido* pedido = pedidoDeEntrega()) {
        if (TaxaEntregaCobrada(b, pedido->numero))
            edtfrete->setText(FormataValor(0).trimmed());
        else if (pedido->entrega_taxa_entrega > Currency())
            edtfrete->setText(FormataValor(pedido->entrega_taxa_entrega).trimmed());
        const std::pair<QLineEdit*, QString> doPedido[] = {{edtendereco, pedido->entrega_endereco},
                                                           {edtnro, pedido->entrega_nro},
                                                           {edtbairro, pedido->entrega_bairro},
                                                           {edtcidade, pedido->entrega_cidade},
                                                           {edtuf, pedido->entrega_uf},
                                                           {edtcep, pedido->entrega_cep},
                                                           {edtcomplemento, pedido->entrega_complemento},
                                                           {edtreferencia, pedido->entrega_referencia}};
        // A part the order leaves empty keeps the registry's text.
        for (const auto& [campo, texto] : doPedido)
            if (!texto.isEmpty())
                campo->setText(texto);
    }
    // Taken after the order's data, so Confirmar counts as edits just what changed since this
    // load, not what the order brought.
    for (QLineEdit* e : campos)
        carregado_[e] = e->text();
}

// Needs the two hidden codes filled in beforehand, because the load reads them.
void Tfrmfimteleentrega::FormActivate()
{
    CarregarDados();
    // An order promised for later keeps its moment: the minutes up to it.
    prometido_.reset();
    tempoDoPedido_.clear();
    QString minutos = QStringLiteral("30");
    if (const TPedido* pedido = pedidoDeEntrega(); pedido && pedido->data_entrega > 0) {
        const QDateTime momento = FromModelDate(pedido->data_entrega + pedido->hora_entrega);
        const qint64 segundos = Clock::now().secsTo(momento);
        // A promised moment already past is ignored and the default of 30 minutes stands.
        if (segundos > 0) {
            prometido_ = pedido->data_entrega + pedido->hora_entrega;
            // Rounds up to whole minutes: 61 seconds give (61 + 59) / 60 = 2, while 60 give 119 /
            // 60 = 1. The text is remembered so Confirmar can tell whether the operator changed
            // it.
            minutos = tempoDoPedido_ = QString::number((segundos + 59) / 60);
        }
    }
    edttempo->setText(minutos);
    // textChanged is not emitted when the text stays the same, so the label is refreshed
    // explicitly.
    MostrarPrevisao();
    edttempo->setFocus();
}

void Tfrmfimteleentrega::MostrarPrevisao()
{
    // An empty field converts to 0, which shows the current time.
    lb_dt_hr_entrega->setText(
        Clock::now().addSecs(edttempo->text().toLongLong() * 60).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

// Finds the cli2 row for an order's sale. With the address equal to the registry's, or no street
// typed, it keeps the chosen row, 0 when there is none. It may add a row, so Confirmar calls it
// inside its transaction.
int Tfrmfimteleentrega::enderecoDaVenda(qint64 codigo)
{
    const QList<QLineEdit*> campos = camposRegistro();
    bool outro = false;
    for (int i = 2; i < 10; ++i)
        outro = outro || campos[i]->text() != registro_.value(campos[i]);
    const int escolhido = edtcodigo_endereco->text().toInt();
    if (!outro || edtendereco->text().trimmed().isEmpty())
        return escolhido;
    // The texts as the client's addresses hold them: one already there
    // serves again, else the order's address becomes one of them.
    EnderecoCliente e;
    QString* const textos[] = {&e.endereco, &e.numero, &e.complemento, &e.bairro,
                               &e.cep,      &e.cidade, &e.uf,          &e.referencia};
    SqlParams busca{codigo};
    QStringList condicoes;
    for (int i = 0; i < 8; ++i) {
        *textos[i] = CabeNaColuna("cli2", kColunasCliente[i + 2], campos[i + 2]->text());
        // The coalesce lets a null column match an empty text. Conditions and parameters are added
        // together, after the client code, so each `?` meets its own value.
        condicoes << QStringLiteral("coalesce(%1,'')=?").arg(QLatin1String(kColunasCliente[i + 2]));
        busca.add(*textos[i]);
    }
    // min() yields one row even without a match, holding null then. With duplicate addresses the
    // lowest `indice` is reused.
    const QVariant achado = dm().dbdados.SelectValue(QStringLiteral("select min(indice) from cli2 where codigo=? and ")
                                                         + condicoes.join(QStringLiteral(" and ")),
                                                     busca);
    if (!achado.isNull())
        return achado.toInt();
    // The fee goes into a new address but is not part of the search, so a reused row keeps its
    // own.
    e.taxa = edtfrete->text();
    return SalvaEndereco(static_cast<int>(codigo), e);
}

// Without a client code it returns before accept(), and the dialog stays open.
void Tfrmfimteleentrega::Confirmar()
{
    if (edtcodigo->text().isEmpty())
        return;
    const qint64 codigo = edtcodigo->text().toLongLong();
    const bool comEndereco = !edtcodigo_endereco->text().isEmpty();
    // The address and fee of a loaded order are this sale's: the registry's
    // rows keep theirs.
    const bool doPedido = pedidoDeEntrega() != nullptr;
    const double frete = TextoParaValor(edtfrete->text());
    const QList<QLineEdit*> campos = camposRegistro();
    // The changed fields, split between the client row and the address row.
    QStringList colCliente, colEndereco;
    SqlParams valCliente, valEndereco;
    for (int i = 0; i < campos.size(); ++i) {
        const bool dinheiro = campos[i] == edtfrete;
        // For an order just the two names can reach the registry. The fee is compared as a number,
        // so rewriting the same amount in another format is no change.
        if ((doPedido && i >= 2)
            || (dinheiro ? frete == TextoParaValor(carregado_.value(edtfrete))
                         : campos[i]->text() == carregado_.value(campos[i])))
            continue;
        const QVariant valor = dinheiro ? QVariant(frete) : QVariant(campos[i]->text());
        // With an address row chosen, an edited district becomes `bairro=?` on cli2; without one,
        // the same edit goes to cliente. The fee's column is `vl_frete` there and `taxa` here.
        if (comEndereco && i >= 2) {
            colEndereco << (dinheiro ? QStringLiteral("taxa") : QLatin1String(kColunasCliente[i]))
                               + QStringLiteral("=?");
            valEndereco.add(valor);
        } else {
            colCliente << QLatin1String(kColunasCliente[i]) + QStringLiteral("=?");
            valCliente.add(valor);
        }
    }
    TerminalState& s = terminal();
    if (!colCliente.isEmpty() || !colEndereco.isEmpty() || doPedido) {
        Database& b = dm().dbdados;
        // Both updates and a new address are committed together. If one throws, the fee, moment
        // and notes below are not handed to the terminal.
        Transaction tx(b);
        // The key is added last because its `?` follows those of the set list.
        if (!colCliente.isEmpty())
            b.Exec(QStringLiteral("update cliente set ") + colCliente.join(u',') + QStringLiteral(" where codigo=?"),
                   valCliente.add(codigo));
        if (!colEndereco.isEmpty())
            b.Exec(QStringLiteral("update cli2 set ") + colEndereco.join(u',') + QStringLiteral(" where indice=?"),
                   valEndereco.add(edtcodigo_endereco->text().toLongLong()));
        if (doPedido)
            s.Venda_Endereco_entrega = enderecoDaVenda(codigo);
        tx.commit();
    }
    s.Terminal_Vl_Frete = frete;
    // Untouched minutes keep the exact promise. For 18:00:00 opened at 17:30:30, 1770 seconds show
    // as 30 minutes; recalculating at 17:31:00 would give 18:01:00.
    s.Terminal_DtHr_Entrega = prometido_ && edttempo->text() == tempoDoPedido_
                                  ? *prometido_
                                  : ToModelDate(Clock::now().addSecs(edttempo->text().toLongLong() * 60));
    s.obs_linha_1 = edtobs1->text();
    s.obs_linha_2 = edtobs2->text();
    s.obs_linha_3 = edtobs3->text();
    s.obs_linha_4 = edtobs4->text();
    MostrarTipoMovimento();
    // Calculated after the new fee is in the terminal state, so the total shown can take it into
    // account.
    MostraNaTela(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
    accept();
}

void Tfrmfimteleentrega::btmapsClick()
{
    // Uses the texts as they stand in the fields, saved or not.
    MostraNoMapa({edtendereco->text(), edtnro->text(), edtcomplemento->text(), edtbairro->text(), edtcep->text(),
                  edtcidade->text()},
                 edtuf->text(), QStringLiteral("O endereço não foi especificado !!"));
}

bool Tfrmfimteleentrega::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == btavancar) {
        btavancar->setStyleSheet(QStringLiteral("font-weight: bold; color: red"));
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == btavancar)
            btavancar->setStyleSheet(QString());
        else if (watched == edtfrete)
            edtfrete->setText(FormataTextoValor(edtfrete->text()).trimmed());
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // ESC does not cancel: it drops the edits by reloading, then confirms with the original data
    // and the minutes as typed. Returning true keeps the key from QDialog, which would reject the
    // dialog.
    if (key == Qt::Key_Escape) {
        CarregarDados();
        Confirmar();
        return true;
    }
    if (key == Qt::Key_F2) {
        CarregarDados();
        return true;
    }
    if (key == Qt::Key_F3 && watched != btavancar) {
        btmapsClick();
        return true;
    }
    // ENTER confirms just from the fee and the button; in the other fields it passes on.
    if (enter && (watched == edtfrete || watched == btavancar)) {
        Confirmar();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// `endereco` may be empty for the client's own address. The outcome is not returned; it is left in
// the terminal state.
void ConfirmarTeleEntrega(const QString& cliente, const QString& endereco)
{
    Tfrmfimteleentrega f(ModalDialogs::mainWindow());
    f.edtcodigo->setText(cliente);
    f.edtcodigo_endereco->setText(endereco);
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle()});
}

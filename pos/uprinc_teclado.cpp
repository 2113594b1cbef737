// The item field `edtref` of the sales window: the operator's command line.
// What a scanner or the keyboard puts there is read on Enter (codes of the
// shop's own barcodes, scale labels, products, catalogue text); single
// characters after an amount make it a quantity, a price, a discount or a
// surcharge; control and function keys click the window's buttons, so each
// operation starts only in its button's handler.
#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DataSet.h"
#include "core/DisplayNames.h"
#include "core/DocumentChecks.h"
#include "core/EtiquetaBalanca.h"
#include "core/LookupTables.h"
#include "core/MakerProductRegistration.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Style.h"
#include "fiscal/base/DateTime.h"
#include "platform/sound/Sound.h"
#include "pos/BuscaProduto.h"
#include "pos/ClienteVenda.h"
#include "pos/ContaCliente.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "pos/ubuscacomplementos.h"
#include "pos/uprinc.h"
#include "pos/BotoesVenda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The 7 in the text is the right asked for with CheckAccess(7), which operadorDeValor needs for
// '=' and '-'.
const QString kNaoAutorizado7 = QStringLiteral("Usuário não autorizado para esta operação (7) !");
// Shown when the terminal's movement type is 6 and a pre-sale is asked for, or 11 and an order is.
const QString kModoNaoPermitido = QStringLiteral("Operação nao permitida no modo de operação atual do sistema!");

// The beep comes before the dialog, which waits for the operator. `tipo` goes to MostraAlerta as
// it is.
void avisar(const QString& texto, int tipo = 0)
{
    currentSound().beep();
    MostraAlerta(texto, tipo);
}

// An amount typed in the field: digits, ',' and '.' only ('.' read as the
// decimal comma, cents implied when the workstation counts so).
bool valorDigitado(const QString& texto, double& valor)
{
    // A refusal leaves `valor` as the caller set it. Empty text is refused too, so an operator key
    // pressed on an empty field changes nothing.
    if (texto.isEmpty() || !SoNumericoSemEspaco(texto))
        return false;
    QString t = texto;
    // The separator is unified before the implied cents are worked out: "12.50" becomes "12,50",
    // and both spellings give the same amount.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const bool centavos = PathSettings(dm().dblocal).get(PathField::Considerar_duas_Casas_decimais);
    valor = TextoParaValor(AplicaDuasCasasDecimais(t, centavos));
    return true;
}

QString textoPreco(const TerminalState& s)
{
    return QStringLiteral("Valor unitário definido para R$") + FormataValor(s.Venda_Produto.valor_unitario);
}

QString textoEncargos(const TerminalState& s)
{
    return QStringLiteral("Encargos -> R$ ") + FormataValor(s.encargos_da_venda);
}

// `aviso` after a price or a surcharge changed.
QString avisoDoItem(const TerminalState& s)
{
    // The price counts by its flag and the surcharge by its amount, so either can show alone, both
    // can show side by side, and with neither the field goes back to the asterisks.
    const bool preco = s.Venda_Produto.Valor_Unit_definido;
    const bool encargos = s.encargos_da_venda > Currency();
    if (preco && encargos)
        return textoPreco(s) + QStringLiteral("  ") + textoEncargos(s);
    if (preco)
        return textoPreco(s);
    if (encargos)
        return textoEncargos(s);
    return QStringLiteral("* * *");
}

// The product found, on the sale's own cursor (opened on its key only).
QString campoProduto(const char* coluna) { return tblprodvenda().FieldByName(QLatin1String(coluna)).AsString(); }
// Like campoProduto, this reads the row on which the last Localiza... call left the cursor. Call
// it only after one of them has found a product.
double numeroProduto(const char* coluna) { return tblprodvenda().FieldByName(QLatin1String(coluna)).AsFloat(); }

// The stock warning before a product is sold.
void avisarSemEstoque()
{
    // Written as "not above zero" so that negative stock warns as well. It only warns: the callers
    // go on with the sale afterwards.
    if (!(numeroProduto("qtde") > 0) && PathSettings(dm().dblocal).get(PathField::Avisar_Produto_sem_Estoque))
        avisar(QStringLiteral("O produto selecionado está sem estoque !"));
}

} // namespace

// --- Buttons -------------------------------------------------------------

void Tfrmprinc::clicar(const QString& nome)
{
    // The button is found by its object name, so renaming a widget silently cuts off its key.
    // click() runs the connected handlers before it returns and does nothing on a disabled button,
    // so disabling a button also disables its shortcut.
    if (auto* b = findChild<QAbstractButton*>(nome))
        b->click();
}

void Tfrmprinc::atualizarTotal() { edttotal->setText(FormataValor(CalcularTotalVenda(0).total)); }

// Ends an item whether it was sold, only consulted, refused or not found. LimparItem runs first
// because its result is what PrepararProximoItem takes.
void Tfrmprinc::proximoItem()
{
    // The total LimparItem shows is the next item's: nothing is written
    // between the two.
    PrepararProximoItem(LimparItem());
}

// --- Character keys ------------------------------------------------------

void Tfrmprinc::reiniciarCampos()
{
    // This reset is put off: `limpar_campos` keeps the finished sale's values on screen until the
    // next character key or product search, which clears the flag and then calls this.
    status->setText(QStringLiteral("Digitar..."));
    lbqtde->setText(QStringLiteral("Qtde"));
    lbsubtotal->setText(QStringLiteral("Subtotal R$"));
    edtref->clear();
    edtqtde->setText(FormataQtde(0.0));
    edtsubtotal->setText(FormataValor(0));
    for (QWidget* w : std::initializer_list<QWidget*>{status, lbqtde, lbsubtotal, edtref, edtqtde, edtsubtotal})
        ui::setTone(*w, ui::Tone::Navy);
}

// The result tells teclaDoCampo what to do with the key: a null QChar means it was dealt with
// here, the same character means the line edit should handle it itself.
QChar Tfrmprinc::edtrefKeyPress(QChar key)
{
    // Quotes are dropped ahead of the pending reset, so pressing one leaves the finished sale's
    // fields on screen.
    if (key == QLatin1Char('"') || key == QLatin1Char('\''))
        return {};
    // The reset has to come before the key is interpreted. Otherwise an operator such as '*' would
    // act on text left over from the finished sale; this way it finds an empty field and does
    // nothing.
    if (limpar_campos) {
        limpar_campos = false;
        reiniciarCampos();
    }
    switch (key.unicode()) {
    case '*':
    case '/':
    case '=':
    case '-': operadorDeValor(key); return {};
    case '+': encargo(); return {};
    case ':':
    case ';': buscaPorTelefone(); return {};
    case 13: teclaEnter(); return {};
    default: break;
    }
    // Control codes as teclaDoCampo builds them, with Ctrl+A as 1: Ctrl+B is 2 and Ctrl+T is 20.
    // Ctrl+C (3) therefore opens the add-ons instead of copying, while Ctrl+V (22) is not listed
    // and reaches the field as a paste.
    static const std::pair<char16_t, const char*> kControles[] = {
        {2, "btcompra"}, {3, "btcomplementos"}, {4, "bttaxa"},       {5, "btorcamentos"}, {7, "btedtcomplementos"},
        {15, "btkit"},   {16, "btncm"},         {17, "bttipovenda"}, {20, "btcaixa"}};
    for (const auto& [codigo, botao] : kControles)
        if (key.unicode() == codigo) {
            clicar(QLatin1String(botao));
            return {};
        }
    if (key.unicode() == 14) { // Ctrl+N
        // The field is off while the handler runs, so nothing more can be typed into it. Disabling
        // a widget takes its focus away, which is why setFocus follows the second setEnabled; a
        // disabled field would not accept it.
        edtref->setEnabled(false);
        clicar(QStringLiteral("btfimnfce"));
        edtref->setEnabled(true);
        edtref->setFocus();
        return {};
    }
    const bool letra =
        (key >= QLatin1Char('A') && key <= QLatin1Char('Z')) || (key >= QLatin1Char('a') && key <= QLatin1Char('z'));
    // A department's shortcut letter works only as the first character. Once the field holds text,
    // letters are ordinary input and no query is made for them.
    if (letra && edtref->text().isEmpty()) {
        // Case is ignored because both sides are upper-cased. If several departments share a
        // letter, the one with the lowest `numero` wins, since only the first row is used.
        const RowSet atalho = dm().dbdados.Select(
            QStringLiteral("select produtos.ref,produtos.barra from dep inner join produtos on "
                           "produtos.codigo=dep.codigo where upper(dep.atalho)=? order by dep.numero"),
            {QString(key.toUpper())});
        if (!atalho.rows.empty()) {
            const Row& r = atalho.rows.front();
            const QString ref = r.value(0).toString();
            // The code goes through the field because teclaEnter reads its text from there. A
            // product with no `ref` is entered by its barcode, and the sale then runs as if the
            // code had been typed.
            edtref->setText(ref.isEmpty() ? r.value(1).toString() : ref);
            teclaEnter();
            return {};
        }
    }
    return key;
}

// The amount is typed first and the operator after it, as in "3*". The values go into
// Venda_Produto, which describes the item about to be sold, so they must be set before the
// product's code is entered.
void Tfrmprinc::operadorDeValor(QChar operador)
{
    double v = 0;
    if (!valorDigitado(edtref->text(), v))
        return;
    TItem_Venda_NFCe& p = Venda_Produto;
    switch (operador.unicode()) {
    case '*':
        // "3*" makes the next item's quantity 3. It is also written to `edtqtde`, because
        // venderProduto and btbuscaprodClick read the quantity back from that field while the
        // scale is off.
        p.qtde = v;
        edtqtde->setText(FormataValor4(v));
        break;
    case '/':
        // What the amount means depends on the quantity already set: with 1 it is the line's
        // total, with anything else the unit price. So "2*" has to come before "5/" for the 5 to
        // count as a unit price.
        edtsubtotal->setText(FormataValor4(v));
        if (p.qtde == 1)
            p.total_liquido = v;
        else
            p.valor_unitario = v;
        break;
    case '=': {
        // Shared by both rights below. A positive amount fixes the unit price, rounded to three
        // places (2.3456 gives 2.346); "0=" takes a fixed price back.
        auto definir = [this, v, &p] {
            if (v > 0) {
                p.Valor_Unit_definido = true;
                p.valor_unitario = p.valor_liq_unitario = ArredondaABNT(v, 3);
                aviso->setText(avisoDoItem(*this));
            } else {
                p.Valor_Unit_definido = false;
                p.valor_unitario = p.valor_liq_unitario = 0;
                aviso->setText(QStringLiteral("* * *"));
            }
        };
        // With right 7 the price only waits for the product entered next. With right 8 alone it is
        // sold at once on product code 1, so this branch clears the field itself and finishes the
        // item instead of falling through to the end.
        if (saleScreens().CheckAccess(7)) {
            definir();
        } else if (saleScreens().CheckAccess(8)) {
            definir();
            edtref->clear();
            if (!CarregarProdutoItem(QStringLiteral("1"), p.valor_unitario)) {
                produtoNaoEncontrado(QStringLiteral("Produto não cadastrado !"));
                return;
            }
            // In consult mode the price is shown and nothing is added. Otherwise the typed price
            // must still pass the limit for a single product before the item goes in.
            if (Terminal_Consultar_item)
                ConsultarPrecoItem();
            else if (limitePrecoPermite(
                         QStringLiteral("Operador não autorizado a vender o produto por preço acima do padrão !")))
                IncluirItemVenda();
            proximoItem();
            return;
        } else {
            avisar(kNaoAutorizado7);
        }
        break;
    }
    case '-':
        if (saleScreens().CheckAccess(7)) {
            // The percentage waits in the item. A smaller label in brackets and in the alert tone
            // shows that a discount is pending; "0-" removes it and puts the normal label back.
            p.desconto_percentual = v;
            QFont f = lbsubtotal->font();
            f.setPointSize(v > 0 ? 24 : 26);
            lbsubtotal->setFont(f);
            ui::setTone(*lbsubtotal, v > 0 ? ui::Tone::Alert : ui::Tone::Navy);
            lbsubtotal->setText(v > 0 ? QStringLiteral("(Subtotal R$)") : QStringLiteral("Subtotal R$"));
        } else {
            avisar(kNaoAutorizado7);
        }
        break;
    default: break;
    }
    // Reached also when the right was refused, so the rejected amount doesn't stay to be joined to
    // the next code.
    edtref->clear();
}

// '+' has two uses. After an amount, as in "5+", it sets the sale's surcharge. After anything
// else, or on an empty field, it zeroes the surcharge and opens the product search, leaving the
// text in place because the search reads it as its filter.
void Tfrmprinc::encargo()
{
    double v = 0;
    if (valorDigitado(edtref->text(), v)) {
        encargos_da_venda = v > 0 ? Moeda(v) : Currency();
        if (v > 0)
            edtref->clear();
        aviso->setText(avisoDoItem(*this));
        return;
    }
    encargos_da_venda = Currency();
    aviso->setText(avisoDoItem(*this));
    clicar(QStringLiteral("btbuscaprod"));
}

// The clients are opened with the filter first, only to learn whether anyone matches; the same
// filter then goes to the selection. The field is emptied in both cases, so the number can't be
// taken for a product code on the next Enter.
void Tfrmprinc::buscaPorTelefone()
{
    const QString filtro = FiltroBuscaTelefone(edtref->text());
    DataSet& cli = tblcli();
    cli.Close();
    AbreTabela(cli, filtro, QString(), true);
    if (cli.IsEmpty())
        avisar(QStringLiteral("Não foi encontrado nenhum cadastro com esse número de telefone !"));
    else
        SelecionaClienteVenda(filtro, 3);
    edtref->clear();
}

// --- Enter ---------------------------------------------------------------

void Tfrmprinc::teclaEnter()
{
    // The forms are tried from the most specific to the loosest: empty text finishes the sale,
    // then come 13-character barcodes, the two typed prefixes, and at last any text as a product.
    // A new form must go before venderProduto, which accepts everything.
    const QString t = edtref->text().trimmed();
    if (t.isEmpty()) {
        finalizarPorEnter();
        return;
    }
    // Thirteen characters that fail the barcode check are not rejected: they go on as ordinary
    // text and may still match a product.
    if (t.size() == 13 && CodigoBarrasValido(t)) {
        codigoInterno(t);
        return;
    }
    // The value compared includes the "Ç" itself, first against `id_pre` and, only if that finds
    // nothing, against `id2`. When neither matches, the pre-sale search opens instead.
    if (t.startsWith(QStringLiteral("Ç"))) {
        if (Terminal_Tipo_de_Movimento == 6) {
            avisar(kModoNaoPermitido);
            return;
        }
        const QString filtro = QStringLiteral("tipo_movimento=1 and status<>false");
        if (!carregarPre(filtro, QStringLiteral("id_pre"), t, 1, false)
            && !carregarPre(filtro, QStringLiteral("id2"), t, 1, false))
            clicar(QStringLiteral("btbuscaprevenda"));
        return;
    }
    if (t.left(6) == QStringLiteral("PEDIDO")) {
        if (Terminal_Tipo_de_Movimento == 11) {
            avisar(kModoNaoPermitido);
            return;
        }
        // Here the prefix is cut off before the search: "PEDIDO123" looks for "123" in `id_pre`.
        // The comparison with the prefix is case-sensitive.
        if (!carregarPre(QStringLiteral("tipo_movimento=3 and status<>false"), QStringLiteral("id_pre"), t.mid(6), 3,
                         true))
            clicar(QStringLiteral("btbuscapedidos"));
        return;
    }
    venderProduto(t, false);
}

// The first digits decide what the code stands for. The order of the tests matters: 571 and 572
// must come before the general 57, which would otherwise take them. A code that no branch claims,
// including a 54 while loyalty cards are switched off, is tried as a scale label and then as a
// product.
void Tfrmprinc::codigoInterno(const QString& t)
{
    const PathSettings path(dm().dblocal);
    if (t.startsWith(QStringLiteral("54")) && path.get(PathField::Usar_Cartao_Fidelidade)) {
        // The card's number is the client's id: one keyed select.
        DataSet& cli = tblcli();
        if (!AbreTabelaNaChave(cli, QString(), QString(), QStringLiteral("id"), t)) {
            avisar(QStringLiteral("Cliente solicitado não encontrado !"));
        } else if (!CalcularTotalVenda(0).total.isZero()) {
            // With a sale in progress the card charges it to the client, so Venda_cliente must be
            // loaded before the text and VenderNoConvenio use it. With a zero total the card only
            // opens the client's account, which needs right 600.
            CarregaClienteVenda();
            QString texto =
                QStringLiteral("Cliente : ") + Venda_cliente.cnpj + QStringLiteral(" - ") + Venda_cliente.nome;
            if (Venda_cliente.debito != 0)
                texto += QStringLiteral(" R$ ") + FormataValor(Venda_cliente.debito);
            status_cliente->setText(texto);
            VenderNoConvenio();
        } else if (saleScreens().CheckAccess(600)) {
            clientServices().ShowClientAccount(cli.FieldByName(QStringLiteral("codigo")).AsString());
        } else {
            avisar(QStringLiteral("Usuário não autorizado a efetuar a operação (600) !"));
        }
        edtref->clear();
        return;
    }
    if (t.startsWith(QStringLiteral("52"))) {
        cartaoComanda(t);
        return;
    }
    if (t.startsWith(QStringLiteral("571")) || t.startsWith(QStringLiteral("572"))) {
        const bool pedido = t.startsWith(QStringLiteral("572"));
        // The same pairs as for typed codes: movement type 11 refuses orders and 6 refuses
        // pre-sales.
        if (Terminal_Tipo_de_Movimento == (pedido ? 11 : 6)) {
            avisar(kModoNaoPermitido);
            return;
        }
        carregarPre(pedido ? QStringLiteral("tipo_movimento=3 and status<>false")
                           : QStringLiteral("tipo_movimento=1 and status<>false"),
                    QStringLiteral("id1"), t, pedido ? 3 : 1, pedido);
        return;
    }
    if (t.startsWith(QStringLiteral("57"))) {
        // The card's code is first turned into the quotation's number, and an empty number means
        // there is none. The field and the total are refreshed in both cases.
        const QString numero = tabServices().NumeroPrePorId1(t);
        if (!numero.isEmpty())
            tabServices().CarregarOrcamento(numero);
        else
            avisar(QStringLiteral("O orçamento solicitado não foi encontrado !"));
        edtref->clear();
        atualizarTotal();
        return;
    }
    if (t.startsWith(QStringLiteral("51"))) {
        ReceberTituloPorDocumento(t);
        edtref->clear();
        return;
    }
    if (t.startsWith(QStringLiteral("53"))) {
        avisar(QStringLiteral("Recurso de recebimento do vale compras ainda não foi implementado !"));
        return;
    }
    // True means the code was a scale label, even if its product was not found, because that has
    // already been reported. Only false may go on to the product search, or the operator would get
    // a second message.
    if (etiquetaBalanca(t))
        return;
    venderProduto(t, true);
}

// What the card does depends on the sale. With a total above zero, the items are saved to the tab,
// the loaded tab is released, or tabs are joined; with no total, the card's tab is loaded into the
// sale.
void Tfrmprinc::cartaoComanda(const QString& t)
{
    const QString numero = tabServices().BuscarComandaPorId(t);
    if (CalcularTotalVenda(0).total > Currency()) {
        TComanda c;
        // An open tab keeps the identity and notes stored in its `pre` row. Without one, a new tab
        // is built from the card and from the sale's current client and notes.
        if (!numero.isEmpty()) {
            const RowSet pre = dm().dbdados.Select(
                QStringLiteral("select id1,id2,id3,codigo,nome,obs1_venda,obs2_venda,obs3_venda,obs4_venda,numero "
                               "from pre where numero=?"),
                {numero.toInt()});
            if (!pre.rows.empty()) {
                const Row& r = pre.rows.front();
                c.id1 = r.value(0).toString();
                c.id2 = r.value(1).toString();
                c.id3 = r.value(2).toString();
                c.codigo = r.value(3).toInt();
                c.nome = r.value(4).toString();
                c.obs1_venda = r.value(5).toString();
                c.obs2_venda = r.value(6).toString();
                c.obs3_venda = r.value(7).toString();
                c.obs4_venda = r.value(8).toString();
                c.numero = r.value(9).toInt();
            }
        } else {
            c.id1 = t;
            // Takes the five digits before the last one, without leading zeros: for 5200000001234
            // that is "00123", stored as "123".
            c.id2 = QString::number(t.mid(7, 5).toInt());
            c.codigo = Venda_cliente.codigo;
            c.nome = Venda_cliente.nome;
            c.obs1_venda = obs_linha_1;
            c.obs2_venda = obs_linha_2;
            c.obs3_venda = obs_linha_3;
            c.obs4_venda = obs_linha_4;
        }
        // The clock is read once, so date and hour belong to the same moment even if midnight
        // passes between the two lines.
        const QDateTime agora = Clock::now();
        c.data = qvfiscal::EncodeDate(agora.date().year(), agora.date().month(), agora.date().day());
        c.hora = qvfiscal::EncodeTime(agora.time().hour(), agora.time().minute(), agora.time().second());
        c.terminal = NomeDoComputador();
        c.status = true;
        // The loaded tab is recognised by the card's code or by its number, so a match on either
        // is enough.
        const bool estaCarregada = comanda_geral_sistema.carregada
                                   && (comanda_geral_sistema.id1 == t
                                       || (!numero.isEmpty() && comanda_geral_sistema.numero == numero.toInt()));
        // With no tab loaded the sale is saved to this one. Scanning the loaded tab again resets
        // the sale and lets the tab go. A different tab is joined only if the workstation allows
        // it; otherwise the sale stays as it was and the operator is told.
        if (!comanda_geral_sistema.carregada) {
            tabServices().GravarComanda(c);
        } else if (estaCarregada) {
            ReiniciarVenda();
            tabServices().LimparComandaCarregada();
        } else if (PathSettings(dm().dblocal).get(PathField::Juntar_Comandas_ao_Carregar)) {
            // The loaded tab is put on the list before the next one is loaded; afterwards
            // `comanda_geral_sistema` can't be relied on to still describe it.
            lista_de_comandas.append(comanda_geral_sistema);
            tabServices().CarregarComanda(numero);
        } else {
            avisar(QStringLiteral("Os produtos da venda estão vinculados a outra comanda !"));
        }
        edtref->clear();
        atualizarTotal();
        return;
    }
    if (!numero.isEmpty()) {
        // The sale's total is zero here but a tab may still be attached, so the sale is reset
        // before another tab is loaded.
        if (comanda_geral_sistema.carregada)
            ReiniciarVenda();
        tabServices().CarregarComanda(numero);
        atualizarTotal();
        edtref->clear();
    } else {
        avisar(QStringLiteral("Não existe comanda aberta com esse identificador !"));
        edtref->clear();
    }
}

// Finds a pre-sale or an order in `tblpre` and loads it into the sale. False means nothing was
// loaded and the sale is untouched, so teclaEnter can try another column or open the search.
bool Tfrmprinc::carregarPre(const QString& filtro, const QString& coluna, const QString& valor, int tipo, bool pedido)
{
    DataSet& pre = tblpre();
    AbreTabela(pre, filtro, QString());
    // Finding the value is not enough: the row must also have the expected movement type and an
    // active status, whatever filter the caller passed.
    if (!LocalizaNaTabela(pre, coluna, valor) || pre.FieldByName(QStringLiteral("tipo_movimento")).AsInteger() != tipo
        || !pre.FieldByName(QStringLiteral("status")).AsBoolean())
        return false;
    // The number is read from `tblpre` only after this reset, so ReiniciarVenda must leave that
    // cursor on the row just found.
    if (prevenda_geral_sistema.carregada)
        ReiniciarVenda();
    const QString numero = pre.FieldByName(QStringLiteral("numero")).AsString();
    if (pedido) {
        tabServices().CarregarPedido(numero, false);
        const TPedido& p = pedido_geral_sistema;
        // The parts are joined only to see whether any of them is filled. One address part, or a
        // delivery fee above zero, turns the sale into movement type 3, for which clienteDaEntrega
        // later demands a client.
        const bool endereco = !(p.entrega_endereco + p.entrega_nro + p.entrega_bairro + p.entrega_cidade + p.entrega_uf
                                + p.entrega_cep + p.entrega_complemento + p.entrega_referencia)
                                   .isEmpty();
        if (endereco || p.entrega_taxa_entrega > Currency()) {
            Terminal_Tipo_de_Movimento = 3;
            MostrarTipoMovimento();
        }
    } else {
        tabServices().CarregarPreVenda(numero);
    }
    edtref->clear();
    atualizarTotal();
    return true;
}

bool Tfrmprinc::etiquetaBalanca(const QString& t)
{
    // The mask from the system settings decides both whether the code is a label and how it is cut
    // up, so the same mask must go to both calls.
    const QString mascara = SistemaSettings(dm().dbdados).get(SistemaField::balanca_mascara_leitura);
    if (!EhEtiquetaBalanca(mascara, t))
        return false;
    const EtiquetaBalanca etiqueta = LerEtiquetaBalanca(mascara, t);
    TItem_Venda_NFCe& p = Venda_Produto;
    // A label carries either a total or a weight. A total above zero goes in as the line's total;
    // otherwise the weight becomes the quantity.
    if (etiqueta.total > 0)
        p.total_liquido = etiqueta.total;
    else
        p.qtde = etiqueta.peso;
    edtqtde->setText(FormataQtde(etiqueta.peso));
    QString codigo = etiqueta.codigo;
    if (CodigoDoTexto(codigo) == 0) {
        // The generic weighed product, at the label's total.
        const ConfignfSettings confignf(dm().dbdados);
        codigo = dm().dbdados
                     .SelectValue(QStringLiteral("select barra from produtos where codigo=?"),
                                  {confignf.get(ConfignfField::codigo_diversos_na_balanca)})
                     .toString();
        // The price is fixed by flag and the quantity set to 1, so a label for 12.50 gives one
        // unit at 12.50 whatever the generic product normally costs.
        p.Valor_Unit_definido = true;
        p.valor_unitario = etiqueta.total;
        p.qtde = 1;
    }
    bool achou = false;
    if (!codigo.isEmpty()) {
        // Codes of up to six characters are tried as scale codes first and then as barcodes.
        // Longer ones can only be barcodes, such as the one just read for the generic product.
        if (codigo.size() > 6)
            achou = LocalizaProdutoVendaPelaBarra(codigo);
        else
            achou = LocalizaProdutoVendaPelaBalanca(codigo) || LocalizaProdutoVendaPelaBarra(codigo);
    }
    if (!achou) {
        produtoNaoEncontrado(QStringLiteral("Produto não cadastrado !"));
        return true;
    }
    avisarSemEstoque();
    // The label has already given the quantity or the total, so quantidadeDaBalanca is not asked
    // and a running scale can't replace it. The price limit still applies.
    venderLocalizado(false, true);
    return true;
}

// Called once the product is located, because its unit decides whether a weight is needed. False
// means the weight isn't ready: callers return without proximoItem, so the code stays in the field
// and Enter can be pressed again.
bool Tfrmprinc::quantidadeDaBalanca()
{
    if (!balanca_ativa || campoProduto("un").trimmed().compare(QStringLiteral("KG"), Qt::CaseInsensitive) != 0)
        return true; // a unit item keeps its own quantity
    // The readings arrive through balancaLePeso. An empty result means none can be used for this
    // item yet, and causa() supplies the second text of the message.
    const std::optional<double> peso = pesoDoItem.peso();
    if (!peso) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Aguarde a pesagem da balanca !!"), pesoDoItem.causa(), std::nullopt, 0);
        return false;
    }
    Venda_Produto.qtde = *peso;
    pesoDoItem.novoItem(); // the next weighed item needs a reading of its own
    return true;
}

// Paths A (a product barcode) and B (any other text).
void Tfrmprinc::venderProduto(const QString& t, bool caminhoA)
{
    // An exact match comes first, then a match by description. After that the paths part: a
    // barcode may be registered on the spot, while other text opens the picker.
    if (LocalizaProdutoVenda(t)) {
        if (!quantidadeDaBalanca())
            return;
        avisarSemEstoque();
        // Only for typed text with the continuous scale off; with it on, quantidadeDaBalanca has
        // already set the weight.
        if (!caminhoA && !balanca_ativa) {
            // Weighing on demand.
            const PathSettings path(dm().dblocal);
            if (tblprodvenda().FieldByName(QStringLiteral("balanca")).AsBoolean()
                && path.get(PathField::Balanca_checkout_pesar_automatico)
                && campoProduto("un").compare(QStringLiteral("KG"), Qt::CaseInsensitive) == 0) {
                const double peso = saleScreens().ReadScale();
                // -1 marks a failed weighing, and a weight of 0 counts as failed too. It travels
                // through the field and is read back just below, where a negative quantity drops
                // the item without selling it.
                edtqtde->setText(FormataQtde(peso > 0 ? peso : -1.0));
            }
            const double qtde = TextoParaValor(edtqtde->text());
            if (qtde < 0) {
                proximoItem();
                return;
            }
            Venda_Produto.qtde = qtde;
        }
        // Only path B gets the offer of the substitute product and the price limit; a product
        // barcode goes in without either.
        venderLocalizado(!caminhoA, !caminhoA);
        return;
    }
    if (LocalizaProdutoVendaPelaDescricao(t)) {
        if (!quantidadeDaBalanca())
            return;
        if (!caminhoA)
            avisarSemEstoque();
        CarregarProdutoItem(campoProduto("codigo"), 0);
        IncluirItemVenda();
        proximoItem();
        return;
    }
    if (caminhoA) {
        // The rest of this branch reads the product from the sale's cursor, so a successful
        // registration must leave that cursor on the new product.
        if (ConfignfSettings(dm().dbdados).get(ConfignfField::Desativar_AutoCadastro) || !CadastraProdutoPelaBarra(t)) {
            produtoNaoEncontrado(QStringLiteral("Produto não cadastrado !"));
            return;
        }
        const QString codigo = campoProduto("codigo");
        if (numeroProduto("venda") > 0) {
            CarregarProdutoItem(codigo, 0);
            if (Terminal_Consultar_item)
                ConsultarPrecoItem();
            else
                IncluirItemVenda();
        } else {
            // The new product has no price yet. After the dialog it is located again to read the
            // stored row afresh, and it is sold only if `venda` is now above zero; closing the
            // dialog without a price sells nothing.
            preco_digitado = 0;
            productServices().ShowPriceEntry();
            LocalizaProdutoVendaPorCodigo(codigo);
            if (numeroProduto("venda") > 0 && CarregarProdutoItem(codigo, 0))
                IncluirItemVenda();
        }
        proximoItem();
        return;
    }
    // The picker shows the matches: whether there is one is asked first.
    const QString filtro = QStringLiteral("apagado<>true and ") + FiltroBuscaProduto(t);
    if (dm().dbdados
            .Select(QStringLiteral("select 1 from produtos where ") + DataSet::FilterAsSql(filtro)
                    + QStringLiteral(" limit 1"))
            .rows.empty()) {
        produtoNaoEncontrado(QStringLiteral("Produto não encontrado !"));
        return;
    }
    // The text stays in the field on purpose: btbuscaprodClick builds its filter from it.
    clicar(QStringLiteral("btbuscaprod"));
}

// A located product (tblprod on it) with a price, or its price typed.
void Tfrmprinc::venderLocalizado(bool caminhoB, bool limitePreco)
{
    const QString codigo = campoProduto("codigo");
    const QString recusa =
        caminhoB ? QStringLiteral("Operador não autorizado a vender produto com preço acima do padrão !")
                 : QStringLiteral("Operador não autorizado a vender o produto por preço acima do padrão !");
    // A product with a registered price is sold at once; one without needs right 7 and a typed
    // price. Each way out ends in proximoItem, so callers must not call it again.
    if (numeroProduto("venda") > 0) {
        CarregarProdutoItem(codigo, 0);
        if (Terminal_Consultar_item) {
            ConsultarPrecoItem();
            proximoItem();
            return;
        }
        if (caminhoB) {
            // 0 switches the substitution off. Otherwise the line's value is compared with that
            // product's price: 0.5 at 80.00 makes 40.00, so with a price of 39.90 the operator is
            // asked, and a yes sells one unit of the substitute instead. A missing price skips the
            // question.
            const int livre = PathSettings(dm().dblocal).get(PathField::Balanca_auto_codProdLivre);
            if (livre != 0) {
                const QVariant preco =
                    dm().dbdados.SelectValue(QStringLiteral("select venda from produtos where codigo=?"), {livre});
                if (!preco.isNull() && Venda_Produto.qtde * Venda_Produto.valor_unitario >= preco.toDouble()
                    && MostraAlerta(QStringLiteral("O valor é igual ou maior que o produto livre, deseja substituir?"),
                                    1)) {
                    Venda_Produto.qtde = 1;
                    edtqtde->setText(FormataQtde(1.0));
                    CarregarProdutoItem(QString::number(livre), 0);
                }
            }
        }
        if (!limitePreco || limitePrecoPermite(recusa))
            IncluirItemVenda();
        proximoItem();
        return;
    }
    if (!saleScreens().CheckAccess(7)) {
        avisar(QStringLiteral("Operador não autorizado para a operação !"));
        proximoItem();
        return;
    }
    // Zeroed before the dialog so that cancelling it can't sell this product at the price typed
    // for an earlier one.
    preco_digitado = 0;
    productServices().ShowPriceEntry();
    if (preco_digitado > 0) {
        CarregarProdutoItem(codigo, preco_digitado);
        if (!limitePreco || limitePrecoPermite(recusa))
            IncluirItemVenda();
    }
    proximoItem();
}

// Compares the loaded item's unit price, not the line's total, so CarregarProdutoItem must run
// first. With a limit of 100, a price of 100 passes and 100.01 needs right 631, which is asked for
// only then.
bool Tfrmprinc::limitePrecoPermite(const QString& recusa)
{
    if (ConfignfSettings(dm().dbdados).get(ConfignfField::vl_max_prod) >= Venda_Produto.valor_unitario
        || saleScreens().CheckAccess(631))
        return true;
    avisar(recusa);
    return false;
}

// Reports the failure and also clears the item, so callers simply return after it. The extra tones
// sound before the dialog opens, for workstations set to the louder warning.
void Tfrmprinc::produtoNaoEncontrado(const QString& mensagem)
{
    currentSound().beep();
    if (PathSettings(dm().dblocal).get(PathField::beep_maior))
        for (int i = 0; i < 5; ++i)
            currentSound().tone(1000, 500);
    MostraAlerta(mensagem, 2);
    proximoItem();
}

// --- Finishing -----------------------------------------------------------

bool Tfrmprinc::verificarRomaneio()
{
    // A number already chosen for the sale is kept and not asked for again. The selection opens
    // only when the setting demands one and none is held; leaving it empty stops the finishing.
    if (!PathSettings(dm().dblocal).get(PathField::Exigir_Romaneio_na_Venda) || !Numero_de_Romaneio.isEmpty())
        return true;
    Numero_de_Romaneio = SelecionaRomaneio(false);
    if (!Numero_de_Romaneio.isEmpty())
        return true;
    avisar(QStringLiteral("Falta informação do romaneio para encerrar a venda !"));
    return false;
}

namespace {

// Guards against finishing twice. The dialogs opened while finishing keep processing events, so
// another Enter or F5 could arrive before the first has ended.
bool ocupado(const TerminalState& s)
{
    if (!s.sistema_executando)
        return false;
    avisar(QStringLiteral("Tenha paciência. O sistema já está executando sua requisição !"), 2);
    return true;
}

bool itemZerado()
{
    // A line below 0.001 counts as zero, so a tiny remainder from a calculation doesn't pass for a
    // real amount. One such line is enough to stop the finishing.
    if (dm().dblocal
            .Select(QStringLiteral("select codigo from vendanfce where total_liquido<0.001 or "
                                   "total_liquido=null;"))
            .rows.empty())
        return false;
    MostraAlerta(QStringLiteral("Valor total de algum item está zerado."), 0);
    return true;
}

// True lets the sale go on. Only movement type 3 asks for a client, and codes 0 and 1 don't count
// as one: the code must be at least 2.
bool clienteDaEntrega(const TerminalState& s)
{
    if (s.Terminal_Tipo_de_Movimento != 3 || s.Venda_cliente.codigo > 1)
        return true;
    avisar(QStringLiteral("O tipo de venda selecionado requer a identificação do CLIENTE !!"));
    return false;
}

} // namespace

void Tfrmprinc::finalizarPorEnter()
{
    if (ocupado(*this) || itemZerado())
        return;
    // On an empty field Enter finishes the sale, so an Enter too many with nothing sold ends here
    // with a message.
    if (!(CalcularTotalVenda(0).total > Currency())) {
        avisar(QStringLiteral("Sem operações para executar com a tecla ENTER !!"));
        return;
    }
    if (!verificarRomaneio() || !clienteDaEntrega(*this))
        return;
    sistema_executando = true;
    edtref->setEnabled(false);
    // The destructor frees the window however FinishSale ends, by return or by exception. Without
    // it the busy flag would stay set and block every later attempt. The field is enabled before
    // it gets the focus, since a disabled one would not take it.
    struct Fim {
        Tfrmprinc& f;
        ~Fim()
        {
            f.edtref->setEnabled(true);
            f.sistema_executando = false;
            f.edtref->setFocus();
        }
    } fim{*this};
    saleScreens().FinishSale(true);
}

void Tfrmprinc::finalizarPorF5()
{
    if (ocupado(*this) || itemZerado())
        return;
    // Unlike on the Enter route, the flag is set before the remaining checks, so each refusal
    // below also leaves through `Fim`. That frees the window and checks the pending contingencies
    // even when no sale was finished.
    sistema_executando = true;
    edtref->setEnabled(false);
    struct Fim {
        Tfrmprinc& f;
        ~Fim()
        {
            f.sistema_executando = false;
            f.edtref->setEnabled(true);
            f.edtref->setFocus();
            nfceServices().CheckPendingContingencies();
        }
    } fim{*this};
    if (!clienteDaEntrega(*this))
        return;
    // A sale exactly at the limit passes. Right 632 is asked for only above it, so most operators
    // need not hold it for ordinary sales.
    if (!(ConfignfSettings(dm().dbdados).get(ConfignfField::vl_max_venda) >= CalcularTotalVenda(0).total.toDouble())
        && !saleScreens().CheckAccess(632)) {
        avisar(QStringLiteral("Operador não autorizado a ecerrar movimento com valor acima do padrão !"));
        return;
    }
    if (!verificarRomaneio())
        return;
    saleScreens().FinishSale(true);
}

// --- Virtual keys --------------------------------------------------------

bool Tfrmprinc::edtrefKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;
    // True means the key is used up; false sends it on to edtrefKeyPress by way of teclaDoCampo.
    switch (key) {
    case Qt::Key_Escape:
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("Deseja encerrar o sistema ?!"), 1))
            close();
        return true;
    case Qt::Key_Delete:
        // With text in the field Delete edits that text; only on an empty field does it remove an
        // item from the sale.
        if (!edtref->text().isEmpty())
            return false;
        clicar(QStringLiteral("btapagaitem"));
        return true;
    case Qt::Key_F1: AbrirAjuda(); return true;
    case Qt::Key_F2: SelecionaClienteVenda(QString(), 1); return true;
    case Qt::Key_F3: clicar(QStringLiteral("btgaveta")); return true;
    case Qt::Key_F4:
        // The same steps as Ctrl+N in edtrefKeyPress; keep the two alike.
        edtref->setEnabled(false);
        clicar(QStringLiteral("btfimnfce"));
        edtref->setEnabled(true);
        edtref->setFocus();
        return true;
    case Qt::Key_F5: finalizarPorF5(); return true;
    case Qt::Key_F6: clicar(QStringLiteral("btfim")); return true;
    case Qt::Key_F7: clicar(QStringLiteral("btsangria_suprimento")); return true;
    case Qt::Key_F8: clicar(QStringLiteral("btbalanca")); return true;
    case Qt::Key_F9: dbgridprod->setFocus(); return true;
    case Qt::Key_F10:
        // Switches between selling and consulting. The mode stays on until F10 is pressed again,
        // and the status label's alert tone is the operator's sign of it.
        Terminal_Consultar_item = !Terminal_Consultar_item;
        status->setText(Terminal_Consultar_item ? QStringLiteral("Consultar ítem") : QStringLiteral("Produto"));
        ui::setTone(*status, Terminal_Consultar_item ? ui::Tone::Alert : ui::Tone::Navy);
        return true;
    case Qt::Key_F11: clicar(QStringLiteral("btutil")); return true;
    case Qt::Key_F12: clicar(QStringLiteral("btcancelavenda")); return true;
    default: return false;
    }
}

// The quantity field is for display: whatever brings the focus here, it goes straight back to the
// command line.
void Tfrmprinc::edtqtdeEnter()
{
    edtref->setEnabled(true);
    edtref->setFocus();
}

void Tfrmprinc::edtqtdeKeyPress(QChar key)
{
    // A key that still lands in the quantity field is added to the command line instead of being
    // lost. It is appended directly, without passing through edtrefKeyPress, so shortcut letters
    // don't act here.
    if (!((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || (key >= QLatin1Char('A') && key <= QLatin1Char('z'))))
        return;
    edtref->setFocus();
    edtref->setText(edtref->text() + key);
    // Puts the cursor at the end with nothing selected, so the next key is added instead of
    // replacing the text.
    edtref->end(false);
}

// --- Product search ------------------------------------------------------

void Tfrmprinc::btbuscaprodClick()
{
    // Must come before the text is read, or a search right after a sale would be filtered by what
    // that sale left in the field.
    if (limpar_campos) {
        limpar_campos = false;
        reiniciarCampos();
    }
    const QString t = edtref->text().trimmed();
    const QString filtroprod = t.isEmpty() ? QString() : FiltroBuscaProduto(t);
    // The picker leaves tblprod on the choice; the sale goes on from its own cursor.
    if (productServices().SearchProducts(filtroprod) && !tblprod().IsEmpty()
        && LocalizaProdutoVendaPorCodigo(tblprod().FieldByName(QStringLiteral("codigo")).AsString())) {
        if (!quantidadeDaBalanca())
            return;
        avisarSemEstoque();
        const QString codigo = campoProduto("codigo");
        const QString recusa = QStringLiteral("Operador não autorizado a realizar venda com preço acima do padrão !");
        if (numeroProduto("venda") > 0) {
            // The field gives the quantity only while the scale is off; with it on, the field
            // shows readings, and a weighed item already has its quantity from
            // quantidadeDaBalanca.
            if (!balanca_ativa)
                Venda_Produto.qtde = TextoParaValor(edtqtde->text());
            CarregarProdutoItem(codigo, 0);
            if (limitePrecoPermite(recusa))
                IncluirItemVenda();
        } else if (saleScreens().CheckAccess(7)) {
            preco_digitado = 0;
            productServices().ShowPriceEntry();
            if (preco_digitado > 0) {
                CarregarProdutoItem(codigo, preco_digitado);
                if (limitePrecoPermite(recusa))
                    IncluirItemVenda();
            }
        }
        // Runs only when a product was chosen; leaving the picker without a choice keeps the typed
        // text for another try.
        proximoItem();
    }
    LiberaMemoria();
}

// --- Add-ons -------------------------------------------------------------

void Tfrmprinc::btcomplementosClick()
{
    // Decided before the picker opens, because the dialog takes the focus. The window's own
    // focusWidget() is asked as well, since it remembers the field last focused when the window is
    // not the active one.
    const bool naGrade = QApplication::focusWidget() == dbgridprod || focusWidget() == dbgridprod;
    // Away from the grid the button is a toggle: while an add-on is waiting for the next item,
    // another click discards it and hides its panel.
    if (complemento_item.tem_complemento && !naGrade) {
        complemento_item = TComplemento{};
        pncomplemento->hide();
        return;
    }
    Tfrmbuscacomplementos picker(this);
    ModalDialogs::exec(picker, {picker.windowTitle()});
    if (!picker.escolhido)
        return;
    const TComplemento& c = *picker.escolhido;
    if (naGrade) {
        DataSet& venda = tblvenda();
        if (venda.IsEmpty())
            return;
        // From the grid the add-on belongs to the selected line of the sale. It is recorded even
        // when free; the line's amount is raised only for a value above zero.
        IncluirComplementoDaLinha(venda.FieldByName(QStringLiteral("item_na_venda")).AsInteger(), c.codigo, c.descricao,
                                  c.valor);
        if (c.valor > 0)
            AcrescentarComplementoNaLinha(venda, c.valor);
        atualizarTotal();
        return;
    }
    if (c.codigo == 0)
        return;
    // The two bases are for a screen height of 778, and the difference is added: 1080 on a wide
    // screen gives 528 + 302 = 830, while 768 on a narrow one gives 352 - 10 = 342.
    const int topo = (tamanhoTela_.width() < kDesignWidth ? 352 : 528) + (tamanhoTela_.height() - 778);
    pncomplemento->move(pncomplemento->x(), topo);
    // The add-on waits here for the next item. The flag is set after the copy, which would
    // otherwise overwrite it, and it is what the toggle above tests.
    complemento_item = c;
    complemento_item.tem_complemento = true;
    lbcomplemento->setText(c.descricao + QStringLiteral("\n\r") + QStringLiteral("R$ ")
                           + QString::number(c.valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
    pncomplemento->show();
}

void Tfrmprinc::btedtcomplementosClick()
{
    DataSet& venda = tblvenda();
    if (venda.IsEmpty() || venda.RecNo() <= 0) {
        avisar(QStringLiteral("Não foi selecionado ítem da venda para complementar !"));
    } else if (venda.FieldByName(QStringLiteral("Tipo_Produto")).AsInteger() > 1) {
        avisar(QStringLiteral("O produto não pode ser complementado !!"));
    } else {
        productServices().ShowAddOns(venda.FieldByName(QStringLiteral("codigo")).AsInteger());
    }
    // The add-ons window may have changed the line's amount, so the total is worked out again;
    // after a refusal this changes nothing.
    atualizarTotal();
}

// --- The field's key events ----------------------------------------------

bool Tfrmprinc::teclaDoCampo(QKeyEvent& evento)
{
    const int tecla = evento.key();
    // Function keys, Escape and Delete are looked at first. They don't reach edtrefKeyPress when
    // used up here, so they leave a pending `limpar_campos` reset waiting.
    if (edtrefKeyDown(tecla, evento.modifiers()))
        return true;
    QChar c;
    // Both Enter keys become 13. Ctrl with a letter is computed from the key, so Ctrl+B gives 2
    // whatever text the event carries. Keys that yield no single character, such as the arrows,
    // are left to the field.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        c = QChar(13);
    else if (evento.modifiers().testFlag(Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        c = QChar(tecla - Qt::Key_A + 1);
    else if (evento.text().size() == 1)
        c = evento.text().at(0);
    else
        return false;
    const QChar digitado = edtrefKeyPress(c);
    // Null means edtrefKeyPress has already acted on the key. Returning true keeps the line edit
    // from typing it as well, so the '*' of "3*" never appears in the field.
    if (digitado.isNull())
        return true;
    if (digitado == c)
        return false; // the field types it (or edits: backspace, paste)
    edtref->insert(QString(digitado));
    return true;
}

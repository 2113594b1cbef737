/*
 * Copies a stored tab, pre-sale, order or quote into the sale in progress, and clears the loaded
 * record again. A loader reads the record first and returns before touching anything if it cannot
 * be used; after that it fills the panel and the record in terminal(), then the notes, the client
 * and finally the items. RefazerPedido and CarregarOrcamento take contents only and leave the
 * panel and the loaded mark alone. The record types differ but share their header fields, so
 * templates do the common copying and clearing.
 */
#include "tabs/ui/CarregarVenda.h"

#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "pos/ClienteVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "tabs/CarregamentoPre.h"

namespace {

const QString kPainel = QStringLiteral("pncomanda");

// Number 0 stands for no record: number and total are blanked and the panel is hidden. Pre-sales
// and orders pass an empty table.
void mostrarPainel(int numero, const QString& mesa, Currency liquido, const QString& barra)
{
    MostraNaTela(QStringLiteral("edtnro_comanda"), numero == 0 ? QString() : QString::number(numero));
    MostraNaTela(QStringLiteral("edtmesa_comanda"), mesa);
    MostraNaTela(QStringLiteral("edtconsumo_comanda"), numero == 0 ? QString() : FormataValor(liquido).trimmed());
    MostraNaTela(QStringLiteral("edtbarra_comanda"), barra);
    // The terminal may have no sales screen attached, in which case there is no panel to show or
    // hide.
    if (SaleScreenView* tela = terminal().tela)
        tela->ShowComponent(kPainel, numero != 0);
}

void esconderPainel() { mostrarPainel(0, QString(), Currency(), QString()); }

// The record's client becomes the sale's: code and name as the record has
// them, the whole client when it is registered.
void clienteDoRegistro(qint64 numero, int codigo)
{
    TerminalState& s = terminal();
    s.Venda_cliente.codigo = codigo;
    // Set before the lookup so that a client who is not registered still gives the sale the name
    // typed on the record.
    s.Venda_cliente.nome =
        dm().dbdados.SelectValue(QStringLiteral("select nome from pre where numero=?"), {numero}).toString();
    // Without a registered client the function ends here and the client label keeps its previous
    // text. Otherwise CarregaClienteVenda runs first, because the label is built from the client
    // data in the terminal.
    if (!LocalizaCliente(codigo))
        return;
    CarregaClienteVenda();
    MostraNaTela(QStringLiteral("status_cliente"),
                 QStringLiteral("Cliente : ") + s.Venda_cliente.cnpj + QStringLiteral(" - ") + s.Venda_cliente.nome);
}

template <class Registro> void observacoesDaVenda(const Registro& r)
{
    TerminalState& s = terminal();
    s.obs_linha_1 = r.obs1_venda;
    s.obs_linha_2 = r.obs2_venda;
    s.obs_linha_3 = r.obs3_venda;
    s.obs_linha_4 = r.obs4_venda;
    // Freight and delivery moment are reset along with the notes, so values from an earlier sale
    // do not carry over into this one.
    s.Terminal_Vl_Frete = 0;
    s.Terminal_DtHr_Entrega = Clock::nowModel();
}

// The fields every kind's loading copies from the row (the others keep
// their values).
template <class Registro> void copiarCabecalho(Registro& destino, const Registro& lido)
{
    // The target lives in terminal() and outlasts one sale. Fields outside this list, such as the
    // names, the ids beyond id1 and an order's delivery data, must be set by the caller or they
    // stay from the record loaded before.
    destino.numero = lido.numero;
    destino.carregada = true;
    destino.id1 = lido.id1;
    destino.data = lido.data;
    destino.hora = lido.hora;
    destino.codigo = lido.codigo;
    destino.produtos = lido.produtos;
    destino.servicos = lido.servicos;
    destino.encargos = lido.encargos;
    destino.descontos = lido.descontos;
    destino.liquido = lido.liquido;
    destino.tipo_movimento = lido.tipo_movimento;
    destino.status = lido.status;
    destino.obs1_venda = lido.obs1_venda;
    destino.obs2_venda = lido.obs2_venda;
    destino.obs3_venda = lido.obs3_venda;
    destino.obs4_venda = lido.obs4_venda;
}

template <class Registro> void limparCabecalho(Registro& r)
{
    r.numero = 0;
    r.carregada = false;
    r.id1.clear();
    // Date and time go to the present moment instead of a blank value; the record counts as
    // unloaded through carregada and numero.
    r.data = Clock::todayModel();
    const QTime agora = Clock::now().time();
    r.hora = qvfiscal::EncodeTime(agora.hour(), agora.minute(), agora.second());
    r.codigo = 0;
    r.produtos = r.servicos = r.encargos = r.descontos = r.liquido = Currency();
    r.tipo_movimento = 0;
    r.status = false;
    r.obs1_venda.clear();
    r.obs2_venda.clear();
    r.obs3_venda.clear();
    r.obs4_venda.clear();
}

void itensNaVenda(qint64 numero, TipoPre tipo, ItensACarregar quais)
{
    CarregarItensPre(numero, tipo, quais);
    // Both sale tables are read again after the items are loaded, so the open views show the new
    // lines.
    tblvenda().Refresh();
    tblvenda2().Refresh();
}

void enderecoDoPedido(TPedido& destino, const TPedido& lido)
{
    destino.entrega_endereco = lido.entrega_endereco;
    destino.entrega_nro = lido.entrega_nro;
    destino.entrega_bairro = lido.entrega_bairro;
    destino.entrega_cidade = lido.entrega_cidade;
    destino.entrega_uf = lido.entrega_uf;
    destino.entrega_cep = lido.entrega_cep;
    destino.entrega_complemento = lido.entrega_complemento;
    destino.entrega_referencia = lido.entrega_referencia;
    destino.entrega_taxa_entrega = lido.entrega_taxa_entrega;
}

} // namespace

void CarregarComanda(const QString& numero)
{
    // Text that is not a number becomes 0 and goes through the same lookup as any other number.
    const qint64 n = numero.toLongLong();
    const std::optional<TComanda> c = LerComanda(n);
    // A closed record is refused like a missing one, before the panel or the terminal changes.
    if (!c || !c->status)
        return;
    TerminalState& s = terminal();
    mostrarPainel(c->numero, c->id3, c->liquido, c->id1);
    TComanda& carregada = s.comanda_geral_sistema;
    copiarCabecalho(carregada, *c);
    // Set here because copiarCabecalho covers only the fields shared by the record types. The
    // table shown on the panel is this same id3.
    carregada.id2 = c->id2;
    carregada.id3 = c->id3;
    carregada.nome = c->nome;
    observacoesDaVenda(*c);
    clienteDoRegistro(n, c->codigo);
    itensNaVenda(n, TipoPre::Comanda, ItensACarregar::AtivosOuMarcados);
}

void CarregarPreVenda(const QString& numero)
{
    const qint64 n = numero.toLongLong();
    const std::optional<TPre> p = LerPreVenda(n);
    if (!p || !p->status)
        return;
    TerminalState& s = terminal();
    // Follows the steps of CarregarComanda, with no table to show and id_pre copied in addition.
    mostrarPainel(p->numero, QString(), p->liquido, p->id1);
    TPre& carregada = s.prevenda_geral_sistema;
    copiarCabecalho(carregada, *p);
    carregada.id_pre = p->id_pre;
    carregada.id2 = p->id2;
    carregada.nome = p->nome;
    observacoesDaVenda(*p);
    clienteDoRegistro(n, p->codigo);
    itensNaVenda(n, TipoPre::PreVenda, ItensACarregar::AtivosOuMarcados);
}

void CarregarPedido(const QString& numero, bool edicao)
{
    const qint64 n = numero.toLongLong();
    const std::optional<TPedido> p = LerPedido(n);
    if (!p || !p->status)
        return;
    TerminalState& s = terminal();
    mostrarPainel(p->numero, QString(), p->liquido, p->id1);
    TPedido& carregado = s.pedido_geral_sistema;
    copiarCabecalho(carregado, *p);
    carregado.id_pre = p->id_pre;
    carregado.edicao = edicao;
    carregado.data_entrega = p->data_entrega;
    carregado.hora_entrega = p->hora_entrega;
    enderecoDoPedido(carregado, *p);
    observacoesDaVenda(*p);
    clienteDoRegistro(n, p->codigo);
    // When editing, marks are ignored: finishing saves the order back, and loading only the marked
    // items would leave the others out of what is saved.
    itensNaVenda(n, TipoPre::Pedido, edicao ? ItensACarregar::Ativos : ItensACarregar::AtivosOuMarcados);
    carregado.tem_adiantamento = p->tem_adiantamento;
}

void RefazerPedido(const QString& numero)
{
    const qint64 n = numero.toLongLong();
    const std::optional<TPedido> p = LerPedido(n);
    // Status is not tested, unlike in CarregarPedido, so a closed order can be repeated.
    if (!p)
        return;
    TerminalState& s = terminal();
    clienteDoRegistro(n, p->codigo);
    enderecoDoPedido(s.pedido_geral_sistema, *p);
    itensNaVenda(n, TipoPre::Pedido, ItensACarregar::NaoCancelados);
    // Advances were paid on the old order and do not count towards the new sale.
    s.pedido_geral_sistema.tem_adiantamento = false;
}

void CarregarOrcamento(const QString& numero)
{
    const qint64 n = numero.toLongLong();
    const std::optional<TPre> o = LerPreVenda(n);
    // The order of the two tests matters: the record is looked up first, so a wrong number does
    // not restart the sale in progress.
    if (!o || !ReiniciarVenda())
        return;
    TerminalState& s = terminal();
    s.obs_linha_1 = o->obs1_venda;
    s.obs_linha_2 = o->obs2_venda;
    s.obs_linha_3 = o->obs3_venda;
    s.obs_linha_4 = o->obs4_venda;
    clienteDoRegistro(n, o->codigo);
    itensNaVenda(n, TipoPre::Orcamento, ItensACarregar::Todos);
}

void LimparComandaCarregada()
{
    esconderPainel();
    TComanda& c = terminal().comanda_geral_sistema;
    limparCabecalho(c);
    c.id2.clear();
    c.id3.clear();
    c.nome.clear();
}

void LimparPreVendaCarregada()
{
    esconderPainel();
    TPre& p = terminal().prevenda_geral_sistema;
    limparCabecalho(p);
    p.id_pre.clear();
    p.id2.clear();
    p.nome.clear();
}

void LimparPedidoCarregado()
{
    esconderPainel();
    TPedido& p = terminal().pedido_geral_sistema;
    limparCabecalho(p);
    p.id_pre.clear();
    p.edicao = false;
    p.tem_adiantamento = false;
    p.terminal.clear();
    // A default TPedido has blank delivery fields, so copying from it clears the address and fee
    // with the same list that loads them.
    enderecoDoPedido(p, TPedido{});
    p.atendente = 0;
    // These values count in days, so subtracting 1 goes back exactly 24 hours: at 15:00 today the
    // time becomes 15:00 yesterday.
    p.data_entrega = Clock::todayModel() - 1;
    p.hora_entrega = Clock::nowModel() - 1;
}

/*
 * Keeps the sale's client in terminal().Venda_cliente and mirrors it in the status label. A client
 * is first located as the current tblcli row, then copied with its open debt, then shown; copying
 * without locating first would take whichever row happens to be current. Code 1 is the anonymous
 * consumer, which the picker treats as no client chosen yet.
 */
#include "pos/ClienteVenda.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/SqlLiteral.h"
#include "core/udm.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"

namespace {

QString statusDoCliente(const TCadastro_cliente& c)
{
    return QStringLiteral("Cliente : ") + c.cnpj + QStringLiteral(" - ") + c.nome;
}

void mostraClienteVenda()
{
    const TCadastro_cliente& c = terminal().Venda_cliente;
    QString status = statusDoCliente(c);
    // Left out at exactly zero; a negative figure, where credits exceed debits, is shown too.
    if (c.debito != 0)
        status += QStringLiteral(" R$ ") + FormataValor(c.debito);
    MostraNaTela(QStringLiteral("status_cliente"), status);
}

} // namespace

void ClienteConsumidor()
{
    TerminalState& f = terminal();
    // The whole record is replaced first, so no address, document or debt of the previous client
    // stays behind.
    f.Venda_cliente = TCadastro_cliente{};
    f.Venda_cliente.consultou = false;
    f.Venda_cliente.codigo = 1;
    f.Venda_cliente.nome = QStringLiteral("CONSUMIDOR");
    MostraNaTela(QStringLiteral("status_cliente"), statusDoCliente(f.Venda_cliente));
}

void CarregaClienteVenda()
{
    TerminalState& f = terminal();
    DataSet& cli = tblcli();
    auto texto = [&cli](const char* coluna) { return cli.FieldByName(QLatin1String(coluna)).AsString(); };
    const int codigo = cli.FieldByName(QStringLiteral("codigo")).AsInteger();
    const RowSet conta = dm().dbdados.Select(
        QStringLiteral("select sum(debito) debito,sum(credito) credito,sum(debito*(desconto/100)) desconto_debito "
                       "from ficha where codigo=? and baixado<>true"),
        {codigo});
    // Sums without a group by give one row even when nothing matches, so front() is there.
    const Row& r = conta.rows.front();
    TCadastro_cliente& c = f.Venda_cliente;
    c.consultou = true;
    c.codigo = codigo;
    c.cnpj = texto("cnpj");
    c.ie = texto("ie");
    c.nome = texto("nome");
    c.fantasia = texto("fantasia");
    c.endereco = texto("endereco");
    c.numero = texto("numero");
    c.complemento = texto("complemento");
    c.bairro = texto("bairro");
    c.cep = texto("cep");
    c.cidade = texto("cidade");
    c.uf = texto("uf");
    c.fone = texto("fone");
    c.email = texto("email");
    // Debits of 200.00 with discounts of 10.00 and credits of 50.00 give 140.00.
    c.email_nfe = texto("email_nfe");
    // NULL sums (no open rows) count as 0.
    c.debito = r.value(0).toDouble() - r.value(2).toDouble() - r.value(1).toDouble();
}

bool ClienteDaVenda(int codigo)
{
    if (!LocalizaCliente(codigo))
        return false;
    CarregaClienteVenda();
    mostraClienteVenda();
    return true;
}

void SelecionaClienteVenda(const QString& filtro, int ordenacao)
{
    TerminalState& f = terminal();
    PedidoCliente pedido;
    if (f.Venda_cliente.codigo != 1)
        pedido.codigo = f.Venda_cliente.codigo;
    pedido.filtro = filtro;
    pedido.ordenacao = ordenacao;
    const bool entrega = f.Terminal_Tipo_de_Movimento == 3;
    pedido.consulta = !entrega;
    const ClienteEscolhido escolhido =
        entrega ? LookupScreens::inquireClient(pedido) : LookupScreens::searchClient(pedido);
    if (escolhido.codigo && LocalizaCliente(*escolhido.codigo)) {
        // Compared before CarregaClienteVenda overwrites the code: picking the same client again
        // keeps the address and fee already on the sale.
        if (*escolhido.codigo != f.Venda_cliente.codigo) {
            f.Venda_Endereco_entrega = escolhido.Venda_Endereco_entrega;
            f.Terminal_Vl_Frete = escolhido.Venda_Taxa_entrega;
        }
        CarregaClienteVenda();
    }
    mostraClienteVenda();
    MostrarTipoMovimento();
    MostraNaTela(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
}

void IdentificarConsumidor(const QString& documento) { clientServices().IdentifyConsumer(documento); }

QString FiltroBuscaTelefone(const QString& texto)
{
    QString t = texto;
    // Typed asterisks go first, so the stars left are the ones added here: "9999 1234" becomes
    // "9999* 1234*".
    t.remove(QLatin1Char('*'));
    t.replace(QLatin1Char(' '), QStringLiteral("* "));
    // A trailing space has become "* " by now; cutting the space leaves its star, which is then
    // not doubled.
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (!t.endsWith(QLatin1Char('*')))
        t += QLatin1Char('*');
    return QStringLiteral("cliente=true and TEXTSEARCH (") + SqlLiteral::text(t) + QStringLiteral(" in dados)");
}

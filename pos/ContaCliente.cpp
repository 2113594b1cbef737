/*
 * Works out what a client owes and may still buy on account, and uses it to decide whether a sale
 * can go there. The balance comes from the shared database's unsettled ficha rows, while the
 * sale's own payment lines are in the local table vendanfce1. VenderNoConvenio checks the payment
 * form, the credit and the user's rights before it replaces those lines and records the sale, so a
 * refusal leaves them as they were.
 */
#include "pos/ContaCliente.h"

#include "core/AccountDueDate.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/ColumnValues.h"

namespace {

// Stands in for a null limit_de_credito, so a client without a limit can still buy; a stored limit
// of 0 remains 0.
constexpr Currency kLimiteSemCadastro = Currency::fromInt(1000000);

using colunas::numero;

void recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

Currency limiteDoCliente(qlonglong codigo)
{
    const QVariant limite =
        dm().dbdados.SelectValue(QStringLiteral("select limite_de_credito from cliente where codigo=?"), {codigo});
    return limite.isNull() ? kLimiteSemCadastro : MoedaDaColuna(limite);
}

} // namespace

Currency SaldoContaCliente(const QString& codigo)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select sum(debito) debito,sum(credito) credito,sum(debito*(desconto/100)) desconto_debito,"
                       "sum(credito*(desconto/100)) desconto_credito from ficha where codigo=? and baixado<>true"),
        {CodigoDoTexto(codigo)});
    // Debits of 200.00 and credits of 50.00, each at 10%, give (200 - 20) - (50 - 5) = 135.00.
    // With no open titles the single row holds nulls and the balance is 0.
    const Row& r = rs.rows.front();
    // The discounts are percentages of each title: the balance is put in
    // cents once, from the whole figure.
    return Centavos((numero(r.value(0)) - numero(r.value(2))) - (numero(r.value(1)) - numero(r.value(3))));
}

Currency TotalConvenioNaVenda()
{
    return CentavosDaColuna(
        dm().dblocal.SelectValue(QStringLiteral("select sum(liquido) total from vendanfce1 where evento=2")));
}

Currency CreditoDisponivelCliente(const QString& codigo)
{
    // A limit of 1000.00 with 600.00 open and 450.00 of account lines in the sale leaves -50.00,
    // which AutorizarVendaConvenio takes as over the limit.
    const Currency saldo = SaldoContaCliente(codigo);
    const Currency naVenda = TotalConvenioNaVenda();
    return limiteDoCliente(CodigoDoTexto(codigo)) - (saldo + naVenda);
}

void VencimentoCompraCliente(const QString& codigo, QString& vencimento)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select dia_limite_compra,dia_vencimento_compra from cliente where codigo=?"),
        {CodigoDoTexto(codigo)});
    // A client that is not found reads as two nulls, which become day 0 for both closing and due
    // day.
    const Row vazio{QVariant(), QVariant()};
    const Row& r = rs.rows.empty() ? vazio : rs.rows.front();
    vencimento = VencimentoPelosDias(r.value(0).toInt(), r.value(1).toInt(), Clock::today());
}

void PreencherDiasDosMeses(std::array<int, 13>& dias) { PreencherDiasDosMeses(dias, Clock::today().year()); }

bool AutorizarVendaConvenio(Currency credito_disponivel)
{
    if (!saleScreens().CheckAccess(625)) {
        recusa(QStringLiteral("Usuário não autorizado a realizar venda para convênio !"));
        return false;
    }
    // A credit of exactly 0.00 passes without a question: the limit may be used up to the last
    // cent.
    if (credito_disponivel < Currency()) {
        currentSound().beep();
        if (!MostraAlerta(QStringLiteral("O limite de credito do cliente será excedido. Deseja liberar ?!"), 1))
            return false;
        // The operator's yes is not enough, since right 630 has the last word.
        return saleScreens().CheckAccess(630);
    }
    return true;
}

bool VenderNoConvenio()
{
    const int evento = EventoDaForma(QStringLiteral("CONVENIO"));
    // A negative event means the form is not registered, which gets its own message, apart from a
    // form registered with another event.
    if (evento < 0) {
        recusa(QStringLiteral("Não foi encontrada a forma de pagamento CONVENIO !"));
        return false;
    }
    // The line inserted below carries evento 2, the value TotalConvenioNaVenda sums, so the form
    // has to be set up with the same one.
    if (evento != 2) {
        recusa(QStringLiteral("O evento da forma de pagamento CONVENIO está incorreto !"));
        return false;
    }
    // The whole sale goes on the account: the credit counts it in place of
    // any payment lines, which stay untouched until the rules pass.
    const Currency total = CalcularTotalVenda(0).total;
    const QString cliente = QString::number(terminal().Venda_cliente.codigo);
    const Currency disponivel = limiteDoCliente(terminal().Venda_cliente.codigo) - (SaldoContaCliente(cliente) + total);
    if (!AutorizarVendaConvenio(disponivel)) {
        recusa(QStringLiteral("A venda não pode ser finalizada !"));
        return false;
    }

    // One line for the full total replaces whatever payments were entered; keeping them would
    // count part of the sale twice.
    dm().dblocal.Exec(QStringLiteral("delete from vendanfce1"));
    const int nfce = SistemaSettings(dm().dbdados).get(SistemaField::numero_nfce);
    dm().dblocal.Exec(QStringLiteral("insert into vendanfce1 (forma,dup,venc,valor,liquido,valor_pgto_nfe,evento) "
                                     "values (?,?,?,?,?,?,?)"),
                      {QStringLiteral("CONVENIO"), QStringLiteral("NFCe-") + QString::number(nfce), Clock::today(),
                       ColunaDaMoeda(total), ColunaDaMoeda(total), ColunaDaMoeda(total), 2});
    // The lines were changed by direct SQL, so the dataset has to read them again before the sale
    // is recorded.
    tblvenda1().Refresh();
    return saleScreens().RecordSale(true);
}

void ReceberTituloPorDocumento(const QString& documento)
{
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select nro,data,debito,credito,desconto,vencimento,documento from ficha "
                                           "where documento=? and baixado<>true order by nro"),
                            {documento});
    if (rs.rows.empty()) {
        recusa(QStringLiteral("O título a receber não foi encontrado !"));
        return;
    }
    // When several open titles share the document, the one with the lowest nro is settled.
    const Row& r = rs.rows.front();
    TituloReceber t;
    t.nro = r.value(0).toInt();
    t.data = ToModelDate(r.value(1).toDate());
    const double debito = numero(r.value(2));
    // The percentage is taken on the debit alone: 200.00 with 50.00 credited and 10% off leaves
    // 200 - 50 - 20 = 130.00.
    t.valor = debito - numero(r.value(3)) - debito * numero(r.value(4)) / 100;
    t.vencimento = ToModelDate(r.value(5).toDate());
    t.documento = r.value(6).toString();
    clientServices().SettleTitles({t});
}

void DescricaoFormaPagamento(const QString& codigo, QString& descricao)
{
    DataSet& formas = tblforma();
    AbreTabela(formas, QString(), QString(), true);
    // The output is assigned in both cases, so a description left from an earlier call does not
    // survive an unknown code.
    descricao = LocalizaNaTabela(formas, QStringLiteral("codigo"), CodigoDoTexto(codigo))
                    ? formas.FieldByName(QStringLiteral("descricao")).AsString()
                    : QString();
}

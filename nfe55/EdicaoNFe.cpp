/*
 * Carries out the NF-e editor's writes outside its grids, each operation in a transaction of its
 * own. Changes to a document's header or installments are committed before the tables that show
 * them are refreshed, and a saved client's search data is rebuilt after its commit. Installments
 * depend on the header's stored total and key code, so the header must be saved and its totals
 * recomputed before they are generated.
 */
#include "nfe55/EdicaoNFe.h"

#include "clients/ClientRecord.h"
#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/InstallmentPlan.h"
#include "core/LinhaLida.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/QtModelDate.h"
#include "core/SchemaManifest.h"

void GravarCabecalhoNFe(int numero, const ColunasNFe& colunas)
{
    Transaction tx(dm().dbdados);
    AtualizarLinhaNFe(numero, colunas);
    tx.commit();
    AtualizarTabelasNFe(numero);
}

void GravarClienteDaNFe(const DestinatarioNFe& d)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // The typed form is tried before the bare figures. The `cnpj` column is among those written
    // below, so a client found by its figures ends up with the document as typed.
    QVariant codigo = banco.SelectValue(QStringLiteral("select codigo from cliente where cnpj=?"), {d.cnpj});
    if (codigo.isNull())
        codigo = banco.SelectValue(QStringLiteral("select codigo from cliente where cnpj=?"), {SomenteNumeros(d.cnpj)});
    // One list serves both statements: names and values are gathered in the same loop, so the
    // placeholders stay in step with them.
    const std::pair<const char*, const QString*> colunas[] = {
        {"nome", &d.nome},     {"endereco", &d.endereco}, {"numero", &d.numero}, {"complemento", &d.complemento},
        {"bairro", &d.bairro}, {"cep", &d.cep},           {"cidade", &d.cidade}, {"uf", &d.uf},
        {"fone", &d.fone},     {"email_nfe", &d.email},   {"cnpj", &d.cnpj},     {"ie", &d.ie}};
    QStringList nomes;
    SqlParams valores;
    for (const auto& [coluna, texto] : colunas) {
        nomes << QLatin1String(coluna);
        valores.add(CabeNaColuna("cliente", coluna, *texto)); // cut to the registry's widths
    }
    // The join puts "=?," between the names and the tail closes the last one, as in "nome=?,uf=?
    // where codigo=?". The client's code must therefore be bound last.
    if (!codigo.isNull()) {
        valores.add(codigo);
        banco.Exec(QStringLiteral("update cliente set ") + nomes.join(QStringLiteral("=?,"))
                       + QStringLiteral("=? where codigo=?"),
                   valores);
    } else {
        // The registration date is bound after the listed columns, which is why the insert has one
        // placeholder more than there are names. An existing client keeps its date.
        valores.add(Clock::today());
        codigo =
            banco.SelectValue(QStringLiteral("insert into cliente (%1,datacadastro) values (%2) returning codigo")
                                  .arg(nomes.join(u','), QStringList(nomes.size() + 1, QStringLiteral("?")).join(u',')),
                              valores);
    }
    tx.commit();
    // The client searches find it by what was written.
    RefazDadosCliente(codigo.toInt());
}

void MarcarVendaComNFe(int venda, int nNF)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // Both tables are marked in one transaction, so the sale's header and its items do not
    // disagree about the note.
    banco.Exec(QStringLiteral("update cupom set NFe_numero=? where numero=?"), {nNF, venda});
    banco.Exec(QStringLiteral("update cupom1 set NFe_numero=? where numero=?"), {nNF, venda});
    tx.commit();
}

std::optional<Currency> TotalParcelasNFe(int numero)
{
    const QVariant soma =
        dm().dbdados.SelectValue(QStringLiteral("select sum(valor) total from nfe2 where numero=?"), {numero});
    // An SQL sum over no rows is null, which tells a document without installments from one whose
    // installments add up to 0.
    if (soma.isNull())
        return std::nullopt;
    return MoedaDaColuna(soma);
}

bool GerarParcelasNFe(int numero, const QString& forma, const PlanoParcelasNFe& plano)
{
    // The plan's count is checked before anything is deleted.
    if (plano.parcelas < 1)
        return false;
    const Leitura lida = Ler(QStringLiteral("select cNF,Total_ICMSTot_vNF from nfe where numero=?"), {numero});
    const LinhaLida nfe = lida.primeira();
    // Rounded before the split, so the plan divides an amount in whole cents.
    const double total = ArredondaABNT(nfe.numero("Total_ICMSTot_vNF"), 2);
    const TListaParcelas parcelas =
        GeraParcelas(plano.parcelas, plano.partida, plano.periodo, nfe.inteiro("cNF"), forma, 0, total);
    // The new list is complete before the old rows are deleted, and the deletion and the inserts
    // share one transaction, so the document is not seen without its installments in between.
    Transaction tx(dm().dbdados);
    dm().dbdados.Exec(QStringLiteral("delete from nfe2 where numero=?"), {numero});
    for (const TParcelas& p : parcelas)
        InserirLinhaNFe("nfe2", {{QStringLiteral("numero"), numero},
                                 {QStringLiteral("forma"), p.forma_pgto},
                                 {QStringLiteral("dup"), p.numero_duplicata},
                                 {QStringLiteral("dup_banco"), p.numero_nosso},
                                 {QStringLiteral("venc"), FromModelDate(p.vencimento_parcela).date()},
                                 {QStringLiteral("valor"), p.valor_parcela}});
    tx.commit();
    AtualizarTabelasNFe(numero);
    return true;
}

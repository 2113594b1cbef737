/*
 * Lists, totals, saves, deletes, pays and reverses bills with SQL on the shop database.
 * MontarFiltroCP turns the typed fields into a condition plus its values in placeholder order, and
 * TotaisAbertosCP sums under that same pair. Writes to an existing title share one pattern: the
 * test of the paid flag sits inside the update or delete itself, the affected row count tells
 * whether it took effect, and a count other than 1 rolls back and returns a result code. Payment
 * and reversal are tied together by the posting number kept in movimentocaixa.
 */
#include "products/ContasPagar.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/MovimentoCaixa.h"
#include "pos/TerminalState.h"
#include "core/Utf8.h"

namespace {

// A typed prefix compared as it stands: the first characters of the column
// against the bound text. LIKE would read "%" and "_" in it as patterns, and
// the two engines disagree on its case.
void prefixo(FiltroSQL& f, const char* coluna, const QString& texto)
{
    if (texto.isEmpty())
        return;
    f.texto += QStringLiteral(" and substr(%1,1,%2)=?").arg(QLatin1String(coluna)).arg(texto.size());
    f.valores << texto;
}

// The cash line of a settlement and its expense row are found by it.
bool semMovimento(double movimento) { return movimento == 0; }

// The position of a field in the cursor's list, for reads without moving.
int campo(DataSet& cp, const char* nome)
{
    const QStringList nomes = cp.FieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

DataSet& tblcp()
{
    DataSet& t = dm().Tabela(QStringLiteral("tblcp"), dm().dbdados, QStringLiteral("cp"));
    // The presence of desc_tipo marks the display as already attached, so later calls skip this
    // block. A cursor that was closed stays open and filtered on numero -1 after the first call,
    // so a caller sets its own filter before it expects rows.
    if (!t.FindField(QStringLiteral("desc_tipo"))) {
        if (!t.Active()) {
            // Open on no row, only to learn its columns.
            t.SetFilter(QStringLiteral("numero=?"), {-1});
            t.SetFiltered(true);
            t.Open();
        }
        LigaExibicao(t, QStringLiteral("cp"));
    }
    return t;
}

QString DescricaoTipoCP(int tipo)
{
    static const char* const kTipos[] = {"NORMAL - Título", "CHEQUE PRÉ DATADO", "CONTRA VALE", "INFORMAL", "Tudo"};
    return tipo >= 0 && tipo <= kTodosOsTipos ? S(kTipos[tipo]) : QString();
}

FiltroSQL MontarFiltroCP(const FiltroCP& filtro, bool pagos)
{
    FiltroSQL f;
    f.texto = pagos ? QStringLiteral("baixado=true") : QStringLiteral("baixado<>true");
    // Values are bound by position: a condition appended with a ? must append its value in the
    // same step, or the later values shift to the wrong columns.
    f.texto += QStringLiteral(" and data>=? and data<=? and vencimento>=? and vencimento<=?");
    f.valores << filtro.dti << filtro.dtf << filtro.dtivenc << filtro.dtfvenc;
    const QString credor = filtro.credor.trimmed();
    if (!credor.isEmpty()) {
        bool numero = false;
        // The leading 0 lets only plain digits through: "12" becomes "012" and reads as 12, while
        // "-5" becomes "0-5" and fails. A failed reading adds 1=0, so wrong text lists nothing
        // instead of being ignored.
        const qlonglong codigo = (QStringLiteral("0") + credor).toLongLong(&numero);
        if (numero) {
            f.texto += QStringLiteral(" and codigo=?");
            f.valores << codigo;
        } else {
            f.texto += QStringLiteral(" and 1=0");
        }
    }
    prefixo(f, "grupo", filtro.grupo);
    prefixo(f, "documento", filtro.documento);
    prefixo(f, "descricao", filtro.descricao);
    if (filtro.tipo >= 0 && filtro.tipo < kTiposCP)
        f.texto += QStringLiteral(" and tipo=%1").arg(filtro.tipo);
    return f;
}

TotaisAbertos TotaisAbertosCP(const FiltroSQL& filtro, const QDate& hoje)
{
    const auto soma = [&](const char* comparacao) {
        SqlParams p;
        // Today is bound first because its ? stands before the filter's in the statement. With
        // today 10 May, a title due on the 9th falls in the first sum and one due on the 10th in
        // the second.
        p.add(hoje);
        for (const QVariant& v : filtro.valores)
            p.add(v);
        return CentavosDaColuna(
            dm().dbdados.SelectValue(QStringLiteral("select sum(valor) total from cp where vencimento%1? and (%2)")
                                         .arg(QLatin1String(comparacao), DataSet::FilterAsSql(filtro.texto)),
                                     p));
    };
    return {soma("<"), soma(">=")};
}

TotaisAbertos TotaisAbertosDasLinhas(DataSet& cp, const QDate& hoje)
{
    TotaisAbertos t;
    const int venc = campo(cp, "vencimento");
    const int valor = campo(cp, "valor");
    for (int r = 0; r < cp.RecordCount(); ++r) {
        const Currency v = CentavosDaColuna(cp.ValueAt(r, valor));
        if (hoje > cp.ValueAt(r, venc).toDate())
            t.vencido += v;
        else
            t.aVencer += v;
    }
    return t;
}

TotaisPagos TotaisPagosDasLinhas(DataSet& cp)
{
    TotaisPagos t;
    const int valor = campo(cp, "valor");
    const int vlpgto = campo(cp, "vlpgto");
    for (int r = 0; r < cp.RecordCount(); ++r) {
        t.nominal += CentavosDaColuna(cp.ValueAt(r, valor));
        t.pago += CentavosDaColuna(cp.ValueAt(r, vlpgto));
    }
    return t;
}

ResultadoCP SalvarTituloCP(TituloCP& titulo)
{
    const bool novo = titulo.numero == 0;
    // The numbers are worked out in local copies and reach titulo only after the commit, so a
    // refused or failed save leaves the caller's title as it was.
    double movimento = titulo.movimento;
    int numero = titulo.numero;
    if (novo) {
        movimento = ProximoMovimento();
        numero = ProximoContaPagar();
    } else if (semMovimento(movimento)) {
        movimento = ProximoMovimento();
    }
    Database& banco = dm().dbdados;
    // One list serves both statements, so the insert and the update take their placeholders in
    // this same order, with numero last as either the new title's number or the where value.
    // Adding a field means changing all three.
    const SqlParams valores{titulo.codigo,    titulo.nome,       titulo.data,  titulo.descricao,
                            titulo.documento, titulo.vencimento, titulo.valor, movimento,
                            titulo.tipo,      titulo.grupo,      numero};
    Transaction tx(banco);
    if (novo) {
        banco.Exec(QStringLiteral("insert into cp (codigo,nome,data,descricao,documento,vencimento,valor,juro,multa,"
                                  "movimento,movimentocaixa,baixado,tipo,grupo,numero) "
                                  "values (?,?,?,?,?,?,?,0,0,?,null,false,?,?,?)"),
                   valores);
    } else if (banco.Exec(QStringLiteral("update cp set codigo=?,nome=?,data=?,descricao=?,documento=?,vencimento=?,"
                                         "valor=?,juro=0,multa=0,movimento=?,movimentocaixa=null,baixado=false,"
                                         "tipo=?,grupo=? where numero=? and coalesce(baixado,false)=false"),
                          valores)
               != 1) {
        tx.rollback();
        // An update that hits no row has two causes, told apart by a second look: if the number is
        // still there the title was paid, otherwise there is no such title.
        return banco.SelectValue(QStringLiteral("select numero from cp where numero=?"), {numero}).isNull()
                   ? ResultadoCP::NaoEncontrado
                   : ResultadoCP::JaQuitado;
    }
    tx.commit();
    titulo.numero = numero;
    titulo.movimento = movimento;
    return ResultadoCP::Feito;
}

ResultadoCP ApagarTituloCP(int numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    if (banco.Exec(QStringLiteral("delete from cp where numero=? and coalesce(baixado,false)=false"), {numero}) == 1) {
        tx.commit();
        return ResultadoCP::Feito;
    }
    tx.rollback();
    return banco.SelectValue(QStringLiteral("select numero from cp where numero=?"), {numero}).isNull()
               ? ResultadoCP::NaoEncontrado
               : ResultadoCP::JaQuitado;
}

ResultadoCP QuitarTituloCP(int numero, const QString& forma, const QDate& data, double valor)
{
    Database& banco = dm().dbdados;
    const RowSet titulo =
        banco.Select(QStringLiteral("select descricao,documento,grupo from cp where numero=?"), {numero});
    if (titulo.rows.empty())
        return ResultadoCP::NaoEncontrado;
    const Row& t = titulo.rows.front();
    const double movimento = ProximoMovimento();
    const TerminalState& estado = terminal();
    Transaction tx(banco);
    // The title is claimed first: a second settlement, here or at another
    // workstation, finds it paid and writes nothing.
    if (banco.Exec(QStringLiteral("update cp set movimentocaixa=?,baixado=true,dtbaixa=?,vlpgto=?,forma=?,"
                                  "turno_numero=? where numero=? and coalesce(baixado,false)=false"),
                   {movimento, data, valor, forma, estado.Terminal_numero_do_turno, numero})
        != 1) {
        tx.rollback();
        return ResultadoCP::JaQuitado;
    }
    // The expense takes the payment date it was given but the clock's time. The title's values
    // come in the order of the select above: 0 is descricao, 1 documento, 2 grupo, so "LUZ"
    // becomes "PGTO LUZ".
    banco.Exec(QStringLiteral("insert into despesas (data,hora,documento,descricao,valor,turno_numero,grupo,"
                              "movimento,forma_pagamento,codigo_operador) values (?,?,?,?,?,?,?,?,?,?)"),
               {data, Clock::now().time(), t.value(1), QStringLiteral("PGTO ") + t.value(0).toString(), valor,
                estado.Terminal_numero_do_turno, t.value(2), movimento, forma, estado.login.Usuario_principal_codigo});
    LancarMovimentoCaixa(forma, 7, 0, Moeda(valor), movimento);
    tx.commit();
    return ResultadoCP::Feito;
}

ResultadoCP EstornarTituloCP(int numero, double movimentocaixa)
{
    // The deletes below go by posting number alone, so 0 must not get that far.
    if (semMovimento(movimentocaixa))
        return ResultadoCP::SemMovimento;
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // Both conditions are needed. The number stays on a reversed title, so baixado=true stops a
    // second reversal; and if the title was paid under 500, reversed and paid again under 620, a
    // caller still holding 500 matches nothing.
    if (banco.Exec(QStringLiteral("update cp set baixado=false where numero=? and movimentocaixa=? and baixado=true"),
                   {numero, movimentocaixa})
        != 1) {
        tx.rollback();
        return ResultadoCP::JaEstornado;
    }
    banco.Exec(QStringLiteral("delete from pdv1 where movimento=?"), {movimentocaixa});
    banco.Exec(QStringLiteral("delete from despesas where movimento=?"), {movimentocaixa});
    tx.commit();
    return ResultadoCP::Feito;
}

QList<GrupoCP> GruposCP()
{
    QList<GrupoCP> grupos;
    // count(grupo) skips nulls, so titles with a null group come out as one entry with an empty
    // name and a quantity of 0.
    for (const Row& r :
         dm().dbdados.Select(QStringLiteral("select grupo,count(grupo) qtde from cp group by grupo order by grupo"))
             .rows)
        grupos.append({r.value(0).toString(), r.value(1).toInt()});
    return grupos;
}

/*
 * Turns an amount and an installment plan into due-dated rows in `tblvenda1`, then copies them as
 * payment lines into `tblpgto`. SelecionarParcelamento settles the client and the plan and passes
 * them to GerarParcelamento. A monthly plan goes through GerarParcelasMensais, whose rows are read
 * back so that interest can be applied, and then written again. `tblvenda1` is shared working
 * space, emptied at the start of each generation, while `tblpgto` is only appended to and keeps
 * the lines it already has.
 */
#include "payments/Parcelamento.h"

#include "payments/GanchosDosPagamentos.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/QtModelDate.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/SelectionDialogs.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/ClienteVenda.h"
#include "pos/ContaCliente.h"
#include "pos/TerminalState.h"
#include "core/Utf8.h"

namespace {

// Null until InstalarTelaCrediario sets it, so it is tested before each call.
TelaCrediario telaCrediario = nullptr;

// The default replaces only a null column: a stored 0 comes back as 0, which matters for
// `vencimento_dia`.
int inteiro(DataSet& t, const char* campo, int vazio)
{
    Field& f = t.FieldByName(S(campo));
    return f.IsNull() ? vazio : f.AsInteger();
}

// Appends without clearing, so the callers empty the table first. A negative `forma_nfe` leaves
// that column unset, which GerarParcelamento later tests with IsNull before copying it.
void gravarCronograma(const QList<ParcelaPlano>& parcelas, const QString& forma, int forma_nfe)
{
    DataSet& t = dmfiscal().tblvenda1;
    for (const ParcelaPlano& p : parcelas) {
        t.Append();
        t.FieldByName(S("venc")).SetAsDateTime(ToModelDate(p.venc));
        t.FieldByName(S("valor")).SetAsCurrency(p.valor);
        t.FieldByName(S("acrescimo_p")).SetAsFloat(0);
        t.FieldByName(S("acrescimo_v")).SetAsCurrency(p.acrescimo_v);
        t.FieldByName(S("liquido")).SetAsCurrency(p.liquido);
        t.FieldByName(S("forma")).SetAsString(forma);
        t.FieldByName(S("evento")).SetAsInteger(1);
        if (forma_nfe >= 0)
            t.FieldByName(S("forma_nfe")).SetAsInteger(forma_nfe);
        t.Post();
    }
}

// Clears the filter before opening, since one left on this shared table could hide the plan. The
// pointer returned is the shared table itself, standing on the plan's row: it describes the plan
// only until something moves or reopens the table. A code that is not a number is looked up as 0.
DataSet* localizarPlano(const QString& codigo)
{
    DataSet& t = TabelaParcelamentos();
    t.Close();
    t.SetFilter(QString());
    t.SetFiltered(false);
    t.Open();
    return t.Locate(S("codigo"), codigo.toLongLong()) ? &t : nullptr;
}

// Brings back only the date, the amount and the net amount; the other members keep their defaults.
QList<ParcelaPlano> lerCronograma()
{
    QList<ParcelaPlano> r;
    DataSet& t = dmfiscal().tblvenda1;
    for (t.First(); !t.Eof(); t.Next()) {
        ParcelaPlano p;
        p.venc = FromModelDate(t.FieldByName(S("venc")).AsDateTime()).date();
        p.valor = t.FieldByName(S("valor")).AsCurrency();
        p.liquido = t.FieldByName(S("liquido")).AsCurrency();
        r << p;
    }
    return r;
}

} // namespace

// The old schedule goes first, so an unknown plan leaves the table empty and `forma` as it came.
void GerarParcelasMensais(const QString& codigo, QString& forma, Currency valor)
{
    Esvaziar(dmfiscal().tblvenda1);
    DataSet* plano = localizarPlano(codigo);
    if (!plano)
        return;
    DescricaoFormaPagamento(plano->FieldByName(S("forma")).AsString(), forma);
    const int n = inteiro(*plano, "parcelas", 1);
    int dia = inteiro(*plano, "vencimento_dia", 1);
    const QDate hoje = Clock::today();
    QDate primeiro;
    // A null day counts as 1 and never asks. Only a stored value outside 1 to 31, such as 0, makes
    // the operator pick the first date, whose day of the month then serves for the later
    // installments: picking the 17th gives 17.
    if (dia >= 1 && dia <= 31) {
        primeiro = PrimeiroVencimentoMensal(dia, hoje);
    } else {
        primeiro = SelecionaData(QStringLiteral("Vencimento da 1º parcela"), hoje);
        dia = primeiro.day();
    }
    gravarCronograma(ParcelasMensais(valor, n, dia, primeiro), forma, -1);
}

int IndicadorPagamentoParcela(const QDate& vencimento, const QDate& hoje)
{
    // An installment due today gives 0 and one due tomorrow gives 1; an invalid date also gives 0.
    return vencimento.isValid() && vencimento > hoje ? 1 : 0;
}

bool GerarParcelamento(const QString& codigo, const QString& forma, Currency valor)
{
    DataSet& cronograma = dmfiscal().tblvenda1;
    Esvaziar(cronograma);
    DataSet* plano = localizarPlano(codigo);
    if (!plano)
        return false;
    // Read before GerarParcelasMensais runs, because that call closes and reopens the table
    // `plano` points to.
    const double juro = plano->FieldByName(S("juro")).AsFloat();
    const bool mensal = inteiro(*plano, "tipo", 0) != 0;
    QString formaLinhas = forma;
    if (mensal && plano->FieldByName(S("com_entrada")).AsBoolean()) {
        if (telaCrediario)
            telaCrediario(valor, codigo);
        return true;
    }
    const QDate hoje = Clock::today();
    QList<ParcelaPlano> parcelas;
    if (mensal) {
        // Replaces `formaLinhas` with the plan's own form, so a monthly plan ignores the form the
        // caller passed; a plan by days keeps it.
        GerarParcelasMensais(codigo, formaLinhas, valor);
        parcelas = lerCronograma();
    } else {
        parcelas = ParcelasPorDias(valor, inteiro(*plano, "parcelas", 1), inteiro(*plano, "partida", 0),
                                   inteiro(*plano, "periodo", 1), hoje);
    }
    // With no terminal state there is no switch to consult, and the plan's interest applies.
    if (juro > 0 && !(HasTerminalState() && terminal().Desativar_Juros_no_Parcelamento))
        AplicarJuros(parcelas, juro, hoje);
    int forma_nfe = 0;
    if (!mensal)
        forma_nfe =
            dm().dbdados.SelectValue(S("select forma_nfce from formas where descricao=?"), {formaLinhas}).toInt();
    // GerarParcelasMensais has already filled this table; without emptying it again a monthly plan
    // would have each installment twice.
    Esvaziar(cronograma);
    gravarCronograma(parcelas, formaLinhas, mensal ? -1 : forma_nfe);

    DataSet& grade = dmfiscal().tblpgto;
    for (cronograma.First(); !cronograma.Eof(); cronograma.Next()) {
        grade.Append();
        grade.FieldByName(S("forma")).SetAsString(cronograma.FieldByName(S("forma")).AsString());
        if (!cronograma.FieldByName(S("forma_nfe")).IsNull())
            grade.FieldByName(S("forma_nfe")).SetAsInteger(cronograma.FieldByName(S("forma_nfe")).AsInteger());
        grade.FieldByName(S("vencimento")).SetAsDateTime(cronograma.FieldByName(S("venc")).AsDateTime());
        const Currency v = cronograma.FieldByName(S("valor")).AsCurrency();
        const Currency l = cronograma.FieldByName(S("liquido")).AsCurrency();
        grade.FieldByName(S("valor")).SetAsCurrency(v);
        grade.FieldByName(S("acrescimo_p")).SetAsFloat(juro);
        // The surcharge is derived from the two amounts: 100.00 with a net of 103.00 gives 3.00.
        grade.FieldByName(S("acrescimo_v")).SetAsCurrency(l - v);
        grade.FieldByName(S("liquido")).SetAsCurrency(l);
        grade.FieldByName(S("evento")).SetAsInteger(1);
        grade.FieldByName(S("tpIntegra")).SetAsInteger(0);
        grade.FieldByName(S("indPag"))
            .SetAsInteger(
                IndicadorPagamentoParcela(FromModelDate(cronograma.FieldByName(S("venc")).AsDateTime()).date(), hoje));
        grade.FieldByName(S("tBand")).SetAsInteger(0);
        grade.Post();
    }
    return true;
}

bool SelecionarParcelamento(QString codigo, const TPgto& pgto)
{
    TerminalState& f = terminal();
    // Client codes up to 1 stand for the unnamed consumer. The picker may be left without a
    // choice, which is why the code is tested again before each of the next two steps.
    if (f.Venda_cliente.codigo <= 1)
        SelecionaClienteVenda(QString(), 1);
    if (f.Venda_cliente.codigo > 1 && codigo.isEmpty()) {
        EscolherParcelamento();
        DataSet& t = TabelaParcelamentos();
        // The row the table stands on after the picker is taken as the choice; an empty table
        // gives no code and ends in the cancelled message.
        codigo = t.IsEmpty() ? QString() : t.FieldByName(S("codigo")).AsString();
    }
    if (f.Venda_cliente.codigo > 1 && !codigo.isEmpty()) {
        GerarParcelamento(codigo, pgto.forma, pgto.valor);
        return true;
    }
    currentSound().beep();
    MostraAlerta(QStringLiteral("Seleção cancelada pelo operador !"), 0);
    return false;
}

void InstalarTelaCrediario(TelaCrediario tela) { telaCrediario = tela; }

ListaDeGanchos GanchosDosPagamentos() { return {{QStringLiteral("InstalarTelaCrediario"), telaCrediario != nullptr}}; }

/*
 * Moves payment lines between the record and the grid's data set, and computes the totals on the
 * way. Both directions return a copy of the record they were given, with paid, charges, due,
 * balance and change worked out by the same formulas, so a round trip gives the same totals.
 * Appending a single line leaves the totals to the next reading of the grid. The last two
 * functions work on lines in memory alone and do not touch the grid.
 */
#include "payments/GradePagamentos.h"

#include "core/AbntRounding.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "payments/udmfiscal.h"
#include "core/Utf8.h"

#include <algorithm>

namespace {

// The row's fields both directions copy (`desconto` and `valor_bruto` stay
// in the grid).
void gravarLinha(DataSet& t, const TPgto& p, bool comNomeProduto)
{
    t.FieldByName(S("forma")).SetAsString(p.forma);
    t.FieldByName(S("forma_nfe")).SetAsInteger(p.forma_nfe);
    // A zero date means no due date, and the field stays as the new row has it.
    if (p.vencimento != 0)
        t.FieldByName(S("vencimento")).SetAsDateTime(p.vencimento);
    t.FieldByName(S("valor")).SetAsFloat(p.valor.toDouble());
    t.FieldByName(S("acrescimo_p")).SetAsFloat(p.acrescimo_p);
    t.FieldByName(S("acrescimo_v")).SetAsFloat(p.acrescimo_v.toDouble());
    t.FieldByName(S("liquido")).SetAsFloat(p.liquido.toDouble());
    t.FieldByName(S("evento")).SetAsInteger(p.evento);
    t.FieldByName(S("documento")).SetAsString(p.documento);
    t.FieldByName(S("descricao")).SetAsString(p.descricao);
    t.FieldByName(S("tpIntegra")).SetAsInteger(p.tpIntegra);
    t.FieldByName(S("CNPJ")).SetAsString(p.CNPJ);
    t.FieldByName(S("indPag")).SetAsInteger(p.indPag);
    t.FieldByName(S("tBand")).SetAsInteger(p.tBand);
    t.FieldByName(S("NSU")).SetAsString(p.nsu);
    t.FieldByName(S("cAut")).SetAsString(p.cAut);
    t.FieldByName(S("e2e")).SetAsString(p.e2e);
    // Written when a whole record is loaded, but left out for a line appended on its own.
    if (comNomeProduto) {
        t.FieldByName(S("rede")).SetAsString(p.rede);
        t.FieldByName(S("nome_do_produto")).SetAsString(p.nome_do_produto);
    }
}

// The mirror of gravarLinha: a field added to one has to be added to the other, or it is lost on
// the way through the grid.
TPgto lerLinha(DataSet& t)
{
    TPgto p;
    p.forma = t.FieldByName(S("forma")).AsString();
    p.forma_nfe = t.FieldByName(S("forma_nfe")).AsInteger();
    p.vencimento = t.FieldByName(S("vencimento")).AsDateTime();
    // The grid holds money as floating point; each amount becomes Currency again before it is
    // added up, which keeps the sums exact.
    p.valor = MoedaDaColuna(t.FieldByName(S("valor")).AsFloat());
    p.acrescimo_p = t.FieldByName(S("acrescimo_p")).AsFloat();
    p.acrescimo_v = MoedaDaColuna(t.FieldByName(S("acrescimo_v")).AsFloat());
    p.liquido = MoedaDaColuna(t.FieldByName(S("liquido")).AsFloat());
    p.evento = t.FieldByName(S("evento")).AsInteger();
    p.documento = t.FieldByName(S("documento")).AsString();
    p.descricao = t.FieldByName(S("descricao")).AsString();
    p.tpIntegra = t.FieldByName(S("tpIntegra")).AsInteger();
    p.CNPJ = t.FieldByName(S("CNPJ")).AsString();
    p.indPag = t.FieldByName(S("indPag")).AsInteger();
    p.tBand = t.FieldByName(S("tBand")).AsInteger();
    p.nsu = t.FieldByName(S("NSU")).AsString();
    p.rede = t.FieldByName(S("rede")).AsString();
    p.nome_do_produto = t.FieldByName(S("nome_do_produto")).AsString();
    p.cAut = t.FieldByName(S("cAut")).AsString();
    p.e2e = t.FieldByName(S("e2e")).AsString();
    return p;
}

// Balance and change from what is paid and what is due, both exact.
void saldoETroco(TPagamento& r)
{
    // At most one of the two is above zero: 50.00 due and 60.00 paid leave no balance and 10.00 of
    // change.
    r.saldo = r.pagamento < r.liquido ? r.liquido - r.pagamento : Currency();
    r.troco = r.pagamento > r.liquido ? r.pagamento - r.liquido : Currency();
}

} // namespace

QString TextoDinheiro(double valor) { return FormataValor(valor).trimmed(); }

QString TextoDinheiro(Currency valor) { return FormataValor(valor).trimmed(); }

TPagamento MontarPagamentosDaGrade(const TPagamento& entrada)
{
    TPagamento saida = entrada;
    saida.pagamentos.clear();
    DataSet& t = dmfiscal().tblpgto;
    Currency pago, encargo;
    // The loop moves the data set's cursor, so the row it stood on is kept and put back before the
    // controls are enabled again.
    const DataSet::Bookmark onde = t.GetBookmark();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        TPgto p = lerLinha(t);
        pago += p.liquido;
        encargo += p.acrescimo_v;
        saida.pagamentos << p;
    }
    t.GotoBookmark(onde);
    t.EnableControls();
    saida.pagamento = pago;
    // Built from encargo_venda and not from the old encargo, so calling this again does not add
    // the surcharges twice. With bruto 100.00, encargo_venda 2.00, surcharges 3.00 and desconto
    // 5.00, encargo is 5.00 and liquido 100.00.
    saida.encargo = saida.encargo_venda + encargo;
    saida.liquido = saida.bruto + saida.encargo - saida.desconto;
    saldoETroco(saida);
    return saida;
}

TPagamento CarregarPagamentosNaGrade(const TPagamento& entrada)
{
    TPagamento saida = entrada;
    DataSet& t = dmfiscal().tblpgto;
    t.DisableControls();
    // The old rows go first, or the record's lines would be added to them.
    Esvaziar(t);
    Currency pago, encargo;
    for (const TPgto& p : entrada.pagamentos) {
        t.Append();
        gravarLinha(t, p, true);
        t.Post();
        pago += p.liquido;
        encargo += p.acrescimo_v;
    }
    t.EnableControls();
    saida.pagamento = pago;
    saida.encargo = saida.encargo_venda + encargo;
    saida.liquido = saida.bruto + saida.encargo - saida.desconto;
    saldoETroco(saida);
    return saida;
}

void AcrescentarLinhaNaGrade(const TPgto& pgto)
{
    DataSet& t = dmfiscal().tblpgto;
    t.Append();
    gravarLinha(t, pgto, false);
    t.Post();
}

// On entry liquido must be the amount typed: a second call on the same line would take the first
// surcharge for money handed over. With 100.00 left and 10 %, typing 40.00 gives surcharge 4.00,
// liquido 44.00 and valor 40.00; typing 105.00 gives surcharge 10.00 and liquido 110.00; typing
// 120.00 keeps liquido at 120.00, 10.00 of it being change.
void AcrescimoNaLinha(TPgto& linha, double percentual, Currency saldo)
{
    linha.acrescimo_p = percentual;
    const Currency entregue = linha.liquido;
    // Held at zero or above, so a negative amount or balance brings no negative surcharge.
    const Currency parte = std::max(Currency(), std::min(entregue, saldo));
    linha.acrescimo_v = percentual > 0 ? Percentual(parte, percentual) : Currency();
    // Paying part of the balance the line brings that part and its
    // surcharge; paying it all, at least the balance and its surcharge, the
    // rest of what was handed over being change.
    linha.liquido = entregue <= saldo ? entregue + linha.acrescimo_v : std::max(entregue, saldo + linha.acrescimo_v);
    linha.valor = linha.liquido - linha.acrescimo_v;
}

// With encargo_venda 5.00 and lines of 3.00 and 10.00, the first line becomes valor 0.00 with
// surcharge 3.00, the second valor 8.00 with surcharge 2.00, and nothing is left over.
TPagamento EncargoDaVendaNasLinhas(const TPagamento& entrada)
{
    TPagamento saida = entrada;
    Currency resta = saida.encargo_venda;
    for (TPgto& p : saida.pagamentos) {
        if (resta <= Currency())
            break;
        const Currency parte = std::min(resta, p.valor);
        // A line with a negative valor would otherwise make the remainder grow.
        if (parte <= Currency())
            continue;
        p.valor -= parte;
        p.acrescimo_v += parte;
        resta -= parte;
    }
    // What the lines could not take stays here, so the sale's charges and the surcharges together
    // keep their sum.
    saida.encargo_venda = resta;
    return saida;
}

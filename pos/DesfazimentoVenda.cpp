/*
 * Undoes a recorded sale, brings one back into the screen's lines, and removes lines or the whole
 * sale before it is recorded. CancelarVendaGravada picks and confirms a sale; DesfazerVenda then
 * collects its SQL in a journal file and runs it in one transaction, so stock, cash, account and
 * sale rows change together. Electronic payments are cancelled with their services before that
 * transaction. The screen's lines sit in local tables, apart from the shared database, and their
 * datasets are refreshed after direct SQL.
 */
#include "pos/DesfazimentoVenda.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/JournalNames.h"
#include "core/NumberText.h"
#include "core/ScriptJournal.h"
#include "core/SettingsRow.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/ClienteVenda.h"
#include "pos/ItemVenda.h"
#include "pos/ItensPagosDaVenda.h"
#include "pos/NFCeDaVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "core/ColumnValues.h"

namespace {

using colunas::texto;
// Null becomes "0", so the text can be put into a statement without leaving a gap in it.
QString inteiro(const QVariant& v) { return QString::number(v.toLongLong()); }
// A float as the old table showed it ("99,98").
QString comoNaTabela(const QVariant& v)
{
    // Fifteen significant digits keep the binary tail of a double out of the text; null gives an
    // empty text, not 0.
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

const QString kNaoReabre = QStringLiteral("A venda não pode ser desfeita !");
const QString kNaoReabreDetalhe =
    QString::fromUtf8("Os ítens de comanda, pré venda ou pedido que ela pagou não podem voltar a ser cobrados:");

void avisoEstorno(const QString& mensagem)
{
    currentSound().beep();
    MostraAlerta(mensagem, 0);
}

// The sale is undone but its note stands at the authority: it joins the
// cancellations the pending-note sweep settles, and the operator is told and
// may cancel it at once.
void cancelarNFCeDaVendaDesfeita(int venda, const QVariant& nfce)
{
    // Done before the question, so the note is already waiting for the sweep if the operator says
    // no or the immediate cancellation fails.
    DeixarNFCeParaCancelar(venda, nfce);
    const QString nota = QString::number(nfce.toLongLong());
    currentSound().beep();
    // Only a yes followed by a successful cancellation returns here; the other outcomes reach the
    // message that the sweep will do it.
    if (MostraAlerta2(QStringLiteral("A NFCe Nro.") + nota + QStringLiteral(" desta venda está autorizada !"),
                      QStringLiteral("Cancelar a NFCe agora ?!"), std::nullopt, 1)
        && nfceServices().CancelarNFCeDaVenda(venda, nfce.toInt()))
        return;
    MostraAlerta(QStringLiteral("A NFCe Nro.") + nota
                     + QStringLiteral(" será cancelada na próxima verificação de pendências de NFC-e !"),
                 0);
}

void imprimirComprovanteCancelamento(int numero)
{
    // The print hook may be unset, so it is tested before it is called.
    if (MostraAlerta(QStringLiteral("Imprimir o comprovante de cancelamento ?!"), 1)
        && servicosImpressao().ImprimirComprovanteCancelamento)
        servicosImpressao().ImprimirComprovanteCancelamento(numero);
}

} // namespace

// The row is read by position, so a query feeding this function has to keep the column order
// listed below, as the cupom2 query in DesfazerVenda does; its extra ninth column, dup, is not
// used here. Events without an electronic cancellation return true, so they do not count as
// failures.
bool CancelarPagamentoEletronico(const Row& p, const QString& data, const QString& hora)
{
    // evento, NSU, cAut, forma, vl_pgto, valor, rede, E2E
    switch (p.value(0).toInt()) {
    case 5:
        // Event 5 is cancelled by vl_pgto and needs the sale's own date and hour; events 7 and 8
        // go by valor.
        return paymentServices().CancelPayer(texto(p.value(1)), texto(p.value(2)), texto(p.value(3)),
                                             p.value(4).toDouble(), data, hora);
    case 7:
        return paymentServices().CancelPayGo(texto(p.value(1)), texto(p.value(2)), p.value(5).toDouble(),
                                             texto(p.value(6)));
    case 8: return paymentServices().CancelPix(texto(p.value(7)), p.value(5).toDouble());
    default: return true;
    }
}

namespace {

// False, after telling the operator why, when the items cannot open again.
bool reabriveis(const ItensPagosDaVenda& pagos)
{
    if (pagos.impedimentos.isEmpty())
        return true;
    currentSound().beep();
    MostraAlerta2(kNaoReabre, kNaoReabreDetalhe, pagos.impedimentos, 0);
    return false;
}

} // namespace

// Reads without changing anything apart from the notice, so callers can ask before they put a
// question to the operator. A true answer holds only for the moment: DesfazerVenda checks again by
// itself.
bool ItensPagosReabriveis(int numero) { return reabriveis(LerItensPagosDaVenda(dm().dbdados, numero)); }

// With apagar the sale's rows are deleted; without it they stay, marked as reversed, and
// counter-entries go to the cash. Stock, paid items and account titles are given back in both
// modes. Early returns tell the operator why, except for a sale number that does not exist, which
// ends silently.
void DesfazerVenda(int numero, bool apagar, bool perguntarComprovante)
{
    Database& banco = dm().dbdados;
    const RowSet venda =
        banco.Select(QStringLiteral("select numero,total,nfce_numero,movimento,turno_numero,tem_nfce,NFe_numero,data,"
                                    "hora,venda_estornada,codigo from cupom where numero=?"),
                     {numero});
    if (venda.rows.empty())
        return;
    const Row& c = venda.rows.front();
    // A reversed sale gave its money, stock and items back already.
    if (c.value(9).toBool()) {
        avisoEstorno(QStringLiteral("Esta venda já foi estornada !"));
        return;
    }
    // The tab, pre-sale and order items the sale paid open again with its
    // undoing, or nothing is undone (and no payment is cancelled).
    const ItensPagosDaVenda pagos = LerItensPagosDaVenda(banco, numero);
    if (!reabriveis(pagos))
        return;
    const TerminalState& s = terminal();
    const QString n = QString::number(numero);
    // The movement number ties the sale to its pdv1 cash lines and its ficha titles, which are
    // found by it further down rather than by the sale number.
    const QString movimento = ValorParaSQL(c.value(3).toDouble());
    // The name is made once from the sale number and the present moment, and kept, because the
    // statements written through linha and the final run must use the same file. Until
    // ExecutaScriptTransacao runs it, these statements have changed nothing.
    const QString arquivo = JournalNames::cancCupom(numero, Clock::now());
    auto linha = [&arquivo](const QString& sql) { GravaLinhaTemp(sql, arquivo); };

    // Written before the outcome is known, so this log line records the attempt, even when a
    // payment or the transaction fails later.
    GravaLogDiario(QStringLiteral("DESFAZIMENTO DA VENDA Nr.") + n + QStringLiteral(" R$ ") + comoNaTabela(c.value(1))
                   + QStringLiteral(" NFCe-") + texto(c.value(2)));

    // The stock comes back: a package to its unit product, a kit's
    // components by what the sale used of them.
    for (const Row& item :
         banco.Select(QStringLiteral("select item,codigo,qtde from cupom1 where numero=? order by item"), {numero})
             .rows) {
        const RowSet pacote =
            banco.Select(QStringLiteral("select codigo_da_composicao,qtde from prod1 where codigo=?"), {item.value(1)});
        const double qtde = item.value(2).toDouble();
        // A prod1 row that names a unit product marks a package. Three packages of 12 put 36 back
        // on the unit product, and the package's own quantity is left alone; a null count is taken
        // as 1 unit.
        if (!pacote.rows.empty() && !pacote.rows.front().value(0).isNull()) {
            const QVariant unidades = pacote.rows.front().value(1);
            linha(QStringLiteral("update produtos set qtde=qtde+")
                  + ValorParaSQL(qtde * (unidades.isNull() ? 1.0 : unidades.toDouble()))
                  + QStringLiteral(" where codigo=") + inteiro(pacote.rows.front().value(0)) + u';');
        } else {
            linha(QStringLiteral("update produtos set qtde=qtde+") + ValorParaSQL(qtde)
                  + QStringLiteral(" where codigo=") + inteiro(item.value(1)) + u';');
        }
        // The components come from cupom4, what this sale consumed, and not from the kit's present
        // composition, which may have changed since. qtde_vendida already covers the whole line,
        // so it is not multiplied by qtde.
        for (const Row& k : banco
                                .Select(QStringLiteral("select codigo_da_composicao,qtde_vendida from cupom4 where "
                                                       "numero=? and item_na_venda=?"),
                                        {numero, item.value(0)})
                                .rows)
            linha(QStringLiteral("update produtos set qtde=qtde+") + ValorParaSQL(k.value(1).toDouble())
                  + QStringLiteral(" where codigo=") + inteiro(k.value(0)) + u';');
    }

    // Set by the payment loop alone, so with apagar it stays false and the journal goes ahead.
    bool falhou = false;
    // This branch cancels no electronic payment and writes no counter-entry: the sale's cash lines
    // simply go with it. RecarregarPagamentosIntegrados reads cupom2, so it has to run before this
    // deletion for the same sale.
    if (apagar) {
        for (const char* tabela : {"cupom", "cupom1", "cupom2", "cupom3", "cupom4", "cupom5", "cupom6", "cupom7",
                                   "cupom8", "cupom9", "cupom10"})
            linha(QStringLiteral("delete from %1 where numero=").arg(QLatin1String(tabela)) + n + u';');
        linha(QStringLiteral("delete from pdv1 where movimento=") + movimento + u';');
    } else {
        // The type tells a reversal within the sale's own shift (6) from one made in another shift
        // (8). In both cases the cash line belongs to the shift now open on this terminal.
        const int tipo = c.value(4).toInt() == s.Terminal_numero_do_turno ? 6 : 8;
        const QString data = c.value(7).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString hora = c.value(8).toTime().toString(QStringLiteral("hh:mm:ss"));
        const QDateTime agora = Clock::now();
        // The reversal's cash line names the logged-in user as the operator
        // and the authorising one as the employee.
        auto caixa = [&](const QString& forma, double entrada, double saida) {
            // Movement and sale number are those of the undone sale, while shift, date and hour
            // are those of now. Money given back goes out and change comes in: a payment of 50.00
            // is written as valor_saida 50.00, and 5.00 of change as valor_entrada 5.00.
            linha(
                QStringLiteral("insert into pdv1(numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,"
                               "cupom_numero,tipo_lancamento,codigo_operador,codigo_func,Emitido_NFCe,Emitido_NFe) "
                               "values(")
                + QString::number(s.Terminal_numero_do_turno) + u',' + SqlLiteral::date(agora.date()) + u','
                + SqlLiteral::time(agora.time()) + u',' + SqlLiteral::text(forma) + u',' + ValorParaSQL(entrada) + u','
                + ValorParaSQL(saida) + u',' + movimento + u',' + n + u',' + QString::number(tipo) + u','
                + QString::number(s.login.Usuario_principal_codigo) + u','
                + QString::number(s.login.Usuario_secundario_codigo) + u',' + SqlLiteral::boolean(c.value(5).toBool())
                + u',' + SqlLiteral::boolean(!c.value(6).isNull() && c.value(6).toLongLong() != 0)
                + QStringLiteral(");"));
        };
        for (const Row& p :
             banco
                 .Select(QStringLiteral("select evento,NSU,cAut,forma,vl_pgto,valor,rede,E2E,dup from cupom2 "
                                        "where numero=? order by qv_id"),
                         {numero})
                 .rows) {
            // An order's advance stays with the order: its money entered
            // the drawer when it was taken, not with this sale, and its
            // card or PIX payment stands.
            if (MovimentoDoAdiantamento(texto(p.value(8))))
                continue;
            // A failure does not end the loop, so the remaining payments are still tried. The cash
            // line is written to the journal either way, which does no harm because a journal with
            // a failure is not run.
            if (!CancelarPagamentoEletronico(p, data, hora))
                falhou = true;
            caixa(texto(p.value(3)), 0, p.value(5).toDouble());
        }
        // Change that no payment line absorbed left the drawer with the
        // sale: it comes back.
        for (const Row& t :
             banco
                 .Select(QStringLiteral("select forma_pagamernto,valor_saida from pdv1 where movimento=? and "
                                        "cupom_numero=? and tipo_lancamento=4 order by qv_id"),
                         {c.value(3).toDouble(), numero})
                 .rows)
            caixa(texto(t.value(0)), t.value(1).toDouble(), 0);
        // This mark is what the check at the top and the one inside the transaction look for, so a
        // second reversal is refused.
        linha(QStringLiteral("update cupom set venda_estornada=true where numero=") + n + u';');
    }
    // After the sale's rows are gone or marked reversed, so that an order's
    // fee the sale charged is owed again.
    ReabrirItensPagos(banco, numero, linha);
    // The account titles made by the sale go in both modes; otherwise the client would still owe
    // for goods returned.
    linha(QStringLiteral("delete from ficha where movimento=") + movimento + u';');

    // Leaving here abandons the journal, so the sale's rows, stock and cash remain unchanged in
    // the database.
    if (falhou) {
        avisoEstorno(QStringLiteral("Problema no estorno financeiro, Estorno/cancelamento não realizado!"));
        return;
    }
    // Asked before the transaction opens, so no lock is held while the operator answers or the
    // voucher prints.
    if (perguntarComprovante)
        imprimirComprovanteCancelamento(numero);
    try {
        // The records' keys are held while their items are checked and
        // opened: a change made meanwhile at another workstation stops it.
        Transaction tx(banco);
        // Locks come first and the second reading after them. In the reverse order another
        // workstation could charge an item between the check and the update.
        TravaRegistrosPre(banco, pagos.registros);
        // The first reading is old by now, since payment services and questions may have taken
        // minutes. The exception leaves the block before commit, so nothing of the journal stays.
        if (const ItensPagosDaVenda agora = LerItensPagosDaVenda(banco, numero); !agora.impedimentos.isEmpty())
            throw EDatabaseError(kNaoReabre + u' ' + agora.impedimentos.join(QStringLiteral("; ")));
        // Another workstation may have undone it meanwhile.
        banco.LockKey(QStringLiteral("cupom:") + n);
        // Two tests are needed: a reversed sale still has its row with the mark set, while a
        // deleted one gives a null that reads as false and is caught by the missing row.
        if (banco.SelectValue(QStringLiteral("select venda_estornada from cupom where numero=?"), {numero}).toBool()
            || banco.Select(QStringLiteral("select numero from cupom where numero=?"), {numero}).rows.empty())
            throw EDatabaseError(QStringLiteral("A venda já foi desfeita em outro terminal !"));
        ExecutaScriptTransacao(arquivo);
        tx.commit();
    } catch (const std::exception& e) {
        // The journal's transaction was rolled back: the sale is as it was.
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Estorno/cancelamento não realizado !"),
                      QStringLiteral("Nada foi alterado no banco de dados."), QStringList{QString::fromUtf8(e.what())},
                      0);
        return;
    }
    // Reached only after the commit, so a note is not cancelled for a sale that still stands. The
    // number comes from the row read at the start, because with apagar that row no longer exists.
    if (NFCeDaVendaEmVigor(numero, c.value(2)))
        cancelarNFCeDaVendaDesfeita(numero, c.value(2));
}

// Rebuilds the lines from two sources: code, barcode, quantity, price, discount and cost are those
// of the recorded sale, while description, unit, tax codes and composition are read from the
// catalogue as it is now. It adds to the lines present and leaves payments and client to the other
// functions.
void RefazerVenda(int numero)
{
    Database& banco = dm().dbdados;
    const ConfignfSettings confignf(banco);
    // Lines already on the screen keep their keys.
    int contador = dm().dblocal.SelectValue(QStringLiteral("select max(item_na_venda) from vendanfce")).toInt();
    for (const Row& item :
         banco
             .Select(QStringLiteral("select codigo,barra,qtde,valor_bruto_unitario,desconto_percentual,custo from "
                                    "cupom1 where numero=? order by item"),
                     {numero})
             .rows) {
        // The maximum of an empty table is null and reads as 0, so the first line gets key 1; with
        // lines up to 4 on the screen the next gets 5.
        ++contador;
        const QVariant codigo = item.value(0);
        LocalizarProdutoCodigo(inteiro(codigo));
        const RowSet prod = banco.Select(
            QStringLiteral(
                "select ref,descricao,un,marca,linha,ncm,Tipo_Produto,impressora,origem from produtos where codigo=?"),
            {codigo});
        // A product no longer in the catalogue gives nine nulls instead of stopping: its line
        // comes back with the sale's code, price and quantity and an empty description.
        const Row p = prod.rows.empty() ? Row(9) : prod.rows.front();
        const RowSet fiscal = banco.Select(QStringLiteral("select cst_icms,cfop from prod6 where codigo=?"), {codigo});
        const Row f = fiscal.rows.empty() ? Row(2) : fiscal.rows.front();
        const RowSet pacote =
            banco.Select(QStringLiteral("select codigo_da_composicao,qtde from prod1 where codigo=?"), {codigo});

        const double qtde = item.value(2).toDouble();
        const double unitario = ArredondaABNT(item.value(3).toDouble(), 4);
        const double percentual = ArredondaABNT(item.value(4).toDouble(), 3);
        // The discount and net price are worked out from the unrounded values and rounded when
        // stored, so rounding does not build up. A price of 10.00 at 5% for 3 units gives 0.50
        // off, 9.50 net and a total of 28.50.
        const double descontoUnit = item.value(3).toDouble() * item.value(4).toDouble() / 100;
        const double liquidoUnit = item.value(3).toDouble() - descontoUnit;
        const double totalLiquido = ArredondaABNT(liquidoUnit * qtde, 4);
        QString ncm = texto(p.value(5));
        if (ncm.isEmpty())
            ncm = confignf.get(ConfignfField::NCM_Padrao);
        if (ncm.isEmpty())
            ncm = QStringLiteral("00000000");
        // The rate is looked up by the product's own NCM and not by the fallback chosen above, so
        // a line on the default NCM carries no tax share. At a rate of 10, a net total of 28.50
        // gives tributo_valor 2.85.
        const double tributo =
            texto(p.value(5)).isEmpty() ? 0 : ArredondaABNT(AliquotaIBPT(texto(p.value(5)), p.value(8).toInt()), 3);
        const QString cst = texto(f.value(0)).isEmpty() ? QStringLiteral("400") : texto(f.value(0));
        const QString cfop = texto(f.value(1)).isEmpty() ? QStringLiteral("102") : texto(f.value(1));
        // A stored -1 and a null both end as 0.
        const int tipoProduto = p.value(6).toInt() == -1 ? 0 : p.value(6).toInt();
        const bool embalagem = !pacote.rows.empty() && !pacote.rows.front().value(0).isNull();
        const QVariant unidade = embalagem ? pacote.rows.front().value(0) : codigo;
        // Follows the package rule DesfazerVenda uses for the stock: 2 packages of 12 are recorded
        // as 24 of the unit product, and a null count makes each package 1 unit. Other products
        // count as their own unit.
        const double unidades =
            embalagem ? (pacote.rows.front().value(1).isNull() ? qtde : pacote.rows.front().value(1).toDouble() * qtde)
                      : qtde;
        dm().dblocal.Exec(
            QStringLiteral("insert into vendanfce (item_na_venda,codigo,barra,ref,descricao,un,marca,linha,qtde,"
                           "valor_original,valor_unitario,desconto_percentual,deconto_valor,valor_liq_unitario,"
                           "total_bruto,total_liquido,ncm,tributo_percentual,tributo_valor,CSOSN_CST,CFOP,custo,"
                           "Tipo_Produto,impressora,codigo_da_unidade,qtde_de_unidades_vendidas) "
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {contador,
             codigo,
             item.value(1),
             RemoveAcentos(texto(p.value(0))),
             RemoveAcentos(texto(p.value(1))),
             RemoveAcentos(texto(p.value(2))),
             RemoveAcentos(texto(p.value(3))),
             RemoveAcentos(texto(p.value(4))),
             qtde,
             unitario,
             unitario,
             percentual,
             ArredondaABNT(descontoUnit, 2),
             ArredondaABNT(liquidoUnit, 4),
             ArredondaABNT(unitario * qtde, 4),
             totalLiquido,
             ncm,
             tributo,
             ArredondaABNT(totalLiquido * tributo / 100, 3),
             cst,
             cfop,
             item.value(5),
             tipoProduto,
             p.value(7).isNull() ? 0 : p.value(7).toInt(),
             unidade,
             unidades});
        // The components are tied to their line by contador, the key just inserted. Two kits with
        // 3 of a component each give qtde_vendida 6, a total for the line; a null quantity counts
        // as 1 per kit.
        for (const Row& k :
             banco.Select(QStringLiteral("select codigo_da_composicao,qtde from prod2 where codigo=?"), {codigo}).rows)
            dm().dblocal.Exec(
                QStringLiteral("insert into vendanfce3 (item_na_venda,codigo,codigo_da_composicao,"
                               "qtde_vendida) values(?,?,?,?)"),
                {contador, codigo, k.value(0), qtde * (k.value(1).isNull() ? 1.0 : k.value(1).toDouble())});
    }
    // The inserts went around the dataset, so it has to be read again before the screen can show
    // the lines.
    tblvenda().Refresh();
    LimparItem();
}

bool RefazerVendaNaTela(int numero)
{
    // RefazerVenda appends, so without this check the old sale's items would be mixed into the one
    // in progress.
    if (dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() > 0) {
        currentSound().beep();
        MostraAlerta(
            QStringLiteral("Há uma venda em andamento na tela. Encerre-a ou cancele-a antes de refazer outra !"), 0);
        return false;
    }
    // The lines and the client are both read from the recorded sale, so a caller that also deletes
    // it has to do so afterwards.
    RefazerVenda(numero);
    // The anonymous client (1) is the one an empty sale has already.
    const QVariant cliente =
        dm().dbdados.SelectValue(QStringLiteral("select codigo from cupom where numero=?"), {numero});
    // A client who no longer exists makes ClienteDaVenda return false, and the sale keeps the
    // client it had; the lines still count as restored.
    if (!cliente.isNull() && cliente.toInt() > 1)
        ClienteDaVenda(cliente.toInt());
    return true;
}

// Copies only the payment lines with tpIntegra=1, those whose authorisation data (NSU, cAut, E2E)
// must follow the sale; others have to be entered again. The lines are added to vendanfce1 without
// clearing it.
void RecarregarPagamentosIntegrados(int numero)
{
    for (const Row& p :
         dm().dbdados
             .Select(QStringLiteral("select venc,valor,forma,evento,coalesce(vl_pgto,0)-coalesce(acrescimo_v,0),"
                                    "tpIntegra,CNPJ,indPag,tBand,liquido,cAut,NSU,E2E,rede,Nome_do_Produto,dup,"
                                    "acrescimo_p,acrescimo_v from cupom2 where numero=? and tpIntegra=1 order by "
                                    "qv_id"),
                     {numero})
             .rows) {
        const QDate venc = p.value(0).toDate();
        // An order's card advance comes back as the advance it is; a line
        // comes back with its surcharge, so the sale is charged it again.
        const QString dup = p.value(15).toString();
        // The columns change names on the way: valor becomes valor_pgto_nfe, and valor takes
        // vl_pgto less the surcharge, so 103.00 paid with 3.00 of surcharge returns as 100.00. The
        // document text is kept for an advance alone, being what identifies it; for other lines it
        // becomes null. A missing due date becomes today.
        dm().dblocal.Exec(
            QStringLiteral("insert into vendanfce1 (venc,valor_pgto_nfe,forma,evento,valor,tpIntegra,CNPJ,"
                           "indPag,tBand,liquido,cAut,NSU,E2E,rede,Nome_do_Produto,dup,acrescimo_p,acrescimo_v) "
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {venc.isValid() ? venc : Clock::today(), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5),
             p.value(6), p.value(7), p.value(8), p.value(9), p.value(10), p.value(11), p.value(12), p.value(13),
             p.value(14), MovimentoDoAdiantamento(dup) ? QVariant(dup) : QVariant(), p.value(16), p.value(17)});
    }
    tblvenda1().Refresh();
}

// The right is checked before anything is looked up, and the sale's number then comes from the
// field or, when that is blank, from the search screen. Both ways meet at the same checks and
// confirmation.
void CancelarVendaGravada(const QString& campo)
{
    if (!saleScreens().CheckAccess(510)) {
        avisoEstorno(QStringLiteral("Usuário não autorizado a efetuar a operação (510) !"));
        return;
    }
    int numero = 0;
    const QString t = campo.trimmed();
    if (t.isEmpty()) {
        numero = saleScreens().SearchSales();
    } else {
        // isDigit accepts digits of other scripts as well, so the bound of 128 limits the text to
        // 0 to 9. A sign, comma or inner space is refused.
        bool digitos = true;
        for (const QChar ch : t)
            digitos = digitos && ch.isDigit() && ch.unicode() < 128;
        if (!digitos) {
            avisoEstorno(QStringLiteral("A solicitação para cancelamento não pode ser processada !!"));
            return;
        }
        // A typed number of a sale already reversed is reported as not found here; one chosen in
        // the search screen is stopped by DesfazerVenda instead.
        const QVariant achado = dm().dbdados.SelectValue(
            QStringLiteral("select numero from cupom where venda_estornada<>true and numero=?"), {t.toLongLong()});
        if (achado.isNull()) {
            avisoEstorno(QStringLiteral("O numero do cupom de venda solicitado não foi encontrado !!"));
            return;
        }
        numero = achado.toInt();
    }
    // Zero is the starting value, and a search that yields no sale number ends here without a
    // message.
    if (numero <= 0)
        return;
    const RowSet venda = dm().dbdados.Select(
        QStringLiteral(
            "select cupom.numero,cupom.data,cupom.hora,cupom.codigo,cliente.nome,cupom.total from cupom left "
            "join cliente on cliente.codigo=cupom.codigo where cupom.numero=?"),
        {numero});
    // Tested before the confirmation, so the operator is not asked about a reversal that its paid
    // items rule out. ItensPagosReabriveis has then already told why.
    if (venda.rows.empty() || !ItensPagosReabriveis(numero))
        return;
    const Row& v = venda.rows.front();
    currentSound().beep();
    const QStringList detalhes{QStringLiteral("Numero:") + inteiro(v.value(0)),
                               QStringLiteral("Emitido em :")
                                   + v.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                                   + v.value(2).toTime().toString(QStringLiteral("hh:mm:ss")),
                               QStringLiteral("Cliente:") + inteiro(v.value(3)) + u' ' + texto(v.value(4)),
                               QStringLiteral("Valor:") + comoNaTabela(v.value(5))};
    if (!MostraAlerta2(QStringLiteral("O movimento selecionado será estornado ?!"),
                       QStringLiteral("Os dados do movimento abaixo..."), detalhes, 1))
        return;
    // Written only after the operator's yes; DesfazerVenda adds its own line, so a reversal made
    // from here leaves two in the daily log.
    GravaLogDiario(QStringLiteral("ESTORNO DA VENDA NRo.") + inteiro(v.value(0)) + QStringLiteral(" R$ ")
                   + comoNaTabela(v.value(5)));
    // The voucher is asked once, by the undo, when the sale can be undone.
    DesfazerVenda(numero, false);
}

void CancelarVendaEmAndamento()
{
    currentSound().beep();
    // The question precedes the access check, so backing out needs no right.
    if (!MostraAlerta(QStringLiteral("A venda em andamento será cancelada (Reiniciar venda) ?!"), 1))
        return;
    if (!saleScreens().CheckAccess(4)) {
        avisoEstorno(QStringLiteral("Usuário não autorizado a efetuar a operação (4) !"));
        return;
    }
    GravaLogDiario(QStringLiteral("LIMPEZA DOS PRODUTOS NA TELA ANTES DE FECHAR A VENDA"));
    ReiniciarVenda();
    // The tab, pre-sale, order and romaneio number are let go along with the lines; otherwise the
    // next sale would still be tied to them.
    tabServices().LimparComandaCarregada();
    tabServices().LimparPreVendaCarregada();
    tabServices().LimparPedidoCarregado();
    terminal().Numero_de_Romaneio.clear();
}

namespace {

// The total and the count of items as the lines now are.
void mostrarTotais()
{
    MostraNaTela(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
    MostraNaTela(QStringLiteral("lbtotalqtde"), ContadorDeItens(TotalQuantidadeTexto()));
}

} // namespace

// Removes the current line of the dataset, so the grid's position decides which one goes. If the
// line came from a loaded pre-sale, the shared record is marked as well, before the local line is
// deleted.
void ApagarItemVenda()
{
    DataSet& venda = tblvenda();
    if (venda.IsEmpty()) {
        avisoEstorno(QStringLiteral("Não foi selecionado ítem para excluir !"));
        return;
    }
    if (!saleScreens().CheckAccess(5)) {
        avisoEstorno(QStringLiteral("Usuário não autorizado a executar a operação !"));
        return;
    }
    // The question names the line it deletes.
    const QString linha =
        venda.FieldByName(QStringLiteral("item")).AsString() + QStringLiteral(" - ")
        + venda.FieldByName(QStringLiteral("descricao")).AsString().trimmed() + QStringLiteral("  Qtde: ")
        + FormataNumero(venda.FieldByName(QStringLiteral("qtde")).AsFloat(), 3) + QStringLiteral("  R$ ")
        + FormataValor(venda.FieldByName(QStringLiteral("total_liquido")).AsFloat()).trimmed();
    currentSound().beep();
    if (!MostraAlerta2(QStringLiteral("Deseja excluir o ítem da venda ?!"), linha, std::nullopt, 1))
        return;
    // The key is taken while the line is still current; after Delete the dataset stands on another
    // row or none.
    const QVariant item = venda.FieldByName(QStringLiteral("item_na_venda")).Value();
    TerminalState& s = terminal();
    if (s.prevenda_geral_sistema.carregada) {
        const QVariant preItem = venda.FieldByName(QStringLiteral("PRE_Item")).Value();
        const QVariant achado =
            dm().dbdados.SelectValue(QStringLiteral("select item from pre1 where numero=? and item=?"),
                                     {s.prevenda_geral_sistema.numero, preItem});
        // A line added at the terminal has no matching row in pre1 and skips this. A matched item
        // is kept with Status_item 1 and a note, so the pre-sale still shows what was removed.
        if (!achado.isNull()) {
            Transaction tx(dm().dbdados);
            dm().dbdados.Exec(QStringLiteral("update pre1 set Status_item=1,Obs='EXCLUSÃO' where numero=? and item=?"),
                              {s.prevenda_geral_sistema.numero, achado});
            tx.commit();
            // Called after the commit, so the totals are worked out with the item already marked.
            tabServices().RecalcularTotaisPre(QString::number(s.prevenda_geral_sistema.numero));
        }
    }
    GravaLogDiario(QStringLiteral("EXCLUSÃO DE ÍTEM DA TELA DE VENDA"));
    // Rows depending on the line are found by its key, so they go first; left behind, they would
    // belong to no line.
    ApagarDependentesDaLinha(item);
    venda.Delete();
    mostrarTotais();
}

void EditarItemVenda()
{
    // The editor reports no result, so the totals are shown again whether or not something was
    // changed.
    saleScreens().EditSaleItem();
    mostrarTotais();
}

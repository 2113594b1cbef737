/*
 * Reads the ledger `ficha`, sums it, changes it and lays it out for printing. CondicaoDaSelecao
 * turns the screen's selection into SQL, LerLancamentos runs it and works out each row's amounts,
 * and SomaFicha, ResumoPorVencimento and LinhasResumoConvenio work on that list without going back
 * to the database. The debtors take a separate path: ClientesDevedores sums the open rows of all
 * clients, and the two roll lists print its result. Marks live in `ficha1` under the computer's
 * name and are copied into the rows when they are read, so a list read earlier does not show later
 * marks.
 */
#include "clients/FichaFinanceira.h"

#include "core/ComputerName.h"
#include "core/Counters.h"
#include "core/DateRoutines.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "core/ColumnValues.h"
#include "core/ShopDatabase.h"
#include "core/MoneyText.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace {

using bancoloja::banco;

using colunas::numero;

// An invalid date is bound as NULL; read back, NULL becomes an invalid QDate again, which the rest
// of the code takes as "no due date".
QVariant dataOuNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

using textomoeda::dinheiro;

// Database text in a printed line: the printer's markup stays literal.
QString lit(const QString& texto) { return qvescpos::TextoLiteral(texto); }

// A set, so that a `nro` marked more than once by this computer counts once, and each ledger row
// is checked without a query of its own.
QSet<int> marcasDesteComputador()
{
    QSet<int> marcas;
    for (const Row& r :
         banco().Select(QStringLiteral("select nro from ficha1 where nome_terminal=?"), {NomeDoComputador()}).rows)
        marcas.insert(r.value(0).toInt());
    return marcas;
}

} // namespace

int LancamentoFicha::tipo() const
{
    bool ok = false;
    // The "0" in front makes NULL or empty text read as 0 and leaves numbers unchanged: "6"
    // becomes "06", which is 6 in base 10. Text such as "-1" becomes "0-1", fails to convert and
    // also gives 0.
    const int t = (QStringLiteral("0") + tipo_lancamento.toString().trimmed()).toInt(&ok);
    return ok ? t : 0;
}

QString LancamentoFicha::desc_tipo() const { return TextoCodigo(VocabularyId::FichaTipoLancamento, tipo_lancamento); }

// The placeholders are positional, so each "?" added to `texto` needs its value added to `valores`
// at the same point. With no due dates there are two values; with both there are four. Status and
// kind are written as constants and bind nothing.
CondicaoFicha CondicaoDaSelecao(const SelecaoFicha& s)
{
    CondicaoFicha c;
    c.texto = QStringLiteral("data>=? and data<=?");
    c.valores << s.dti << s.dtf;
    if (s.dtivenc.isValid()) {
        c.texto += QStringLiteral(" and vencimento>=?");
        c.valores << s.dtivenc;
    }
    if (s.dtfvenc.isValid()) {
        c.texto += QStringLiteral(" and vencimento<=?");
        c.valores << s.dtfvenc;
    }
    switch (s.status) {
    case StatusConta::EmAberto: c.texto += QStringLiteral(" and baixado<>true"); break;
    case StatusConta::Quitado: c.texto += QStringLiteral(" and baixado=true"); break;
    case StatusConta::Tudo: break;
    }
    switch (s.tipo) {
    case TipoConta::Convenio: c.texto += QStringLiteral(" and tipo_lancamento<>6"); break;
    case TipoConta::Titulos: c.texto += QStringLiteral(" and tipo_lancamento=6"); break;
    case TipoConta::Tudo: break;
    }
    return c;
}

std::vector<LancamentoFicha> LerLancamentos(int codigo, const SelecaoFicha& s)
{
    const CondicaoFicha c = CondicaoDaSelecao(s);
    // `codigo` goes first because its "?" stands before those of the selection.
    QVariantList valores{codigo};
    valores << c.valores;
    // The loop below reads the columns by position, so a change to this list must be repeated in
    // the indexes. Ordering by `nro` after the date fixes the order of rows of the same day.
    const RowSet rs = banco().Select(
        QStringLiteral("select nro,codigo,data,vencimento,dt_quitacao,qtde,descricao,documento,idconvenio,ref,"
                       "debito,credito,desconto,movimento,tipo_lancamento,baixado from ficha where codigo=? and ")
            + c.texto + QStringLiteral(" order by data,nro"),
        SqlParams(valores));
    const QSet<int> marcas = marcasDesteComputador();
    std::vector<LancamentoFicha> lancamentos;
    lancamentos.reserve(rs.rows.size());
    for (const Row& r : rs.rows) {
        LancamentoFicha l;
        l.nro = r.value(0).toInt();
        l.codigo = r.value(1).toInt();
        l.data = r.value(2).toDate();
        l.vencimento = r.value(3).toDate();
        l.dt_quitacao = r.value(4).toDate();
        l.qtde = r.value(5);
        l.descricao = r.value(6).toString();
        l.documento = r.value(7).toString();
        l.idconvenio = r.value(8).toString();
        l.ref = r.value(9).toString();
        l.debito = r.value(10);
        l.credito = r.value(11);
        l.desconto = r.value(12);
        l.movimento = r.value(13);
        l.tipo_lancamento = r.value(14);
        l.baixado = !r.value(15).isNull() && r.value(15).toBool();
        l.marcado = marcas.contains(l.nro);
        // Must follow the assignments of the amounts and of `tipo_lancamento`, since tipo() reads
        // the latter.
        l.valores = ValoresDaFicha(l.debito, l.credito, l.desconto, l.tipo());
        lancamentos.push_back(std::move(l));
    }
    return lancamentos;
}

// Each row goes to at most one category by its type, then adds to discount, net and quantity
// whatever the type. A type without a case, such as 3, therefore still changes `liquido` though no
// category shows it.
TotaisFicha SomaFicha(const std::vector<LancamentoFicha>& lancamentos)
{
    TotaisFicha t;
    for (const LancamentoFicha& l : lancamentos) {
        const ValoresFicha& v = l.valores;
        switch (l.tipo()) {
        case 0: t.total += v.debito; break;
        case 1: t.estornos += v.debito; break;
        // A return counts without its discount: credit 50 and discount 5 add 45 here, and the 5
        // goes to `desconto` below.
        case 2: t.devolucoes += v.credito - v.vldesconto; break;
        case 4: t.abatimentos += v.credito; break;
        case 5: t.ajustes += v.vldebito; break;
        case 6: t.cr += v.titulo; break;
        case 8: t.pgtovenda += v.credito; break;
        default: break;
        }
        t.desconto += v.vldesconto;
        t.liquido += v.vldebito;
        if (l.marcado)
            t.marcado += v.vldebito;
        t.qtde += numero(l.qtde);
    }
    return t;
}

std::vector<VencimentoFicha> ResumoPorVencimento(const std::vector<LancamentoFicha>& lancamentos)
{
    // A null date sorts first (QDate's order).
    std::map<QDate, VencimentoFicha> grupos;
    for (const LancamentoFicha& l : lancamentos) {
        // The first row of a due date creates its group; later ones add to it. The map's order
        // makes the summary ascend by date without a sort.
        VencimentoFicha& g = grupos[l.vencimento];
        g.vencimento = l.vencimento;
        g.debito += l.valores.debito;
        g.credito += l.valores.credito;
        g.desconto += l.valores.vldesconto;
        g.total += l.valores.vldebito;
    }
    std::vector<VencimentoFicha> resumo;
    resumo.reserve(grupos.size());
    for (auto& [dia, g] : grupos)
        resumo.push_back(g);
    return resumo;
}

std::vector<Devedor> ClientesDevedores()
{
    // The order by f.codigo is needed by the loop, which compares a row with the last debtor only;
    // unordered rows would list a client several times. The left join keeps ledger rows whose
    // client is not in `cliente`, with an empty name and phone.
    const RowSet rs = banco().Select(
        QStringLiteral("select f.codigo,f.debito,f.credito,f.desconto,c.nome,c.fone,c.limite_de_credito from ficha f "
                       "left join cliente c on c.codigo=f.codigo where f.baixado<>true order by f.codigo"));
    std::vector<Devedor> devedores;
    for (const Row& r : rs.rows) {
        const int codigo = r.value(0).toInt();
        if (devedores.empty() || devedores.back().codigo != codigo) {
            Devedor d;
            d.codigo = codigo;
            d.nome = r.value(4).toString();
            d.fone = r.value(5).toString();
            d.limite = MoedaDaColuna(r.value(6));
            devedores.push_back(d);
        }
        // Taken after the push_back, which may move the vector's elements and leave an earlier
        // reference dangling.
        Devedor& d = devedores.back();
        const ValoresFicha v = ValoresDaFicha(r.value(1), r.value(2), r.value(3));
        d.debito += v.debito;
        d.credito += v.credito;
        d.desconto += v.vldesconto;
        d.liquido += v.vldebito;
    }
    for (Devedor& d : devedores)
        d.saldo_disponivel = !d.limite.isZero() ? d.limite - d.liquido : Currency();
    return devedores;
}

Currency TotalDevedores(const std::vector<Devedor>& devedores)
{
    Currency total;
    for (const Devedor& d : devedores)
        total += d.liquido;
    return total;
}

Currency LimiteDeCredito(int codigo)
{
    return MoedaDaColuna(
        banco().SelectValue(QStringLiteral("select limite_de_credito from cliente where codigo=?"), {codigo}));
}

void LimparMarcas()
{
    // If the statement raises, commit is not reached and the transaction is rolled back as `tx`
    // goes out of scope; the other writes here follow the same pattern.
    Transaction tx(banco());
    banco().Exec(QStringLiteral("delete from ficha1 where nome_terminal=?"), {NomeDoComputador()});
    tx.commit();
}

void MarcarLancamento(int nro, bool marcar)
{
    Transaction tx(banco());
    if (marcar)
        banco().Exec(QStringLiteral("insert into ficha1(nro,nome_terminal) values(?,?)"), {nro, NomeDoComputador()});
    else
        banco().Exec(QStringLiteral("delete from ficha1 where nro=? and nome_terminal=?"), {nro, NomeDoComputador()});
    tx.commit();
}

void MarcarLancamentos(const std::vector<LancamentoFicha>& lancamentos)
{
    const QString computador = NomeDoComputador();
    // One transaction for the whole list: a failure at any row leaves none of them marked.
    Transaction tx(banco());
    for (const LancamentoFicha& l : lancamentos)
        banco().Exec(QStringLiteral("insert into ficha1(nro,nome_terminal) values(?,?)"), {l.nro, computador});
    tx.commit();
}

void ApagarLancamento(int nro)
{
    Transaction tx(banco());
    banco().Exec(QStringLiteral("delete from ficha where nro=?"), {nro});
    tx.commit();
}

double IncluirLancamento(int codigo, const EdicaoLancamento& e)
{
    // Drawn before the transaction opens, so the insert and its commit do not include the drawing
    // of the number.
    const double movimento = ProximoMovimento();
    Transaction tx(banco());
    banco().Exec(QStringLiteral("insert into ficha (codigo,data,descricao,documento,debito,credito,desconto,movimento,"
                                "idconvenio,tipo_lancamento,vencimento) values(?,?,?,?,?,?,?,?,?,?,?)"),
                 {codigo, e.data, e.descricao, e.documento, e.debito, e.credito, e.desconto, movimento, e.idconvenio,
                  e.tipo, dataOuNull(e.vencimento)});
    tx.commit();
    return movimento;
}

void AlterarLancamento(int nro, double movimento, const EdicaoLancamento& e)
{
    Transaction tx(banco());
    // The values follow the order of the "?": here `vencimento` comes before `tipo_lancamento`,
    // the reverse of the insert above, and `nro` closes the list.
    banco().Exec(QStringLiteral("update ficha set data=?,descricao=?,documento=?,debito=?,credito=?,desconto=?,"
                                "movimento=?,idconvenio=?,vencimento=?,tipo_lancamento=? where nro=?"),
                 {e.data, e.descricao, e.documento, e.debito, e.credito, e.desconto, movimento, e.idconvenio,
                  dataOuNull(e.vencimento), e.tipo, nro});
    tx.commit();
}

QStringList LinhasResumoConvenio(const CabecalhoResumoConvenio& c, const std::vector<LancamentoFicha>& lancamentos,
                                 const TotaisFicha& t)
{
    const QString tracos = RepeteCaractere(u'-', 48);
    // The rule mirrors the row layout below: 10 for the date, 26 for the description and 10 for
    // the value, with two blanks, 48 in all. A change of one width must be made in both.
    const QString iguais = QStringLiteral("========== ========================== ==========");
    QStringList l;
    l << QStringLiteral("Resumo de CONVENIO - De ") + lit(c.dti) + QStringLiteral(" a  ") + lit(c.dtf);
    l << lit(c.codigo) + QStringLiteral(" - ") + lit(c.nome);
    l << QStringLiteral("Emitido em.:") + FormataDataCurta(c.emissao.date()) + QStringLiteral("     Hora.:")
             + c.emissao.time().toString(QStringLiteral("HH:mm:ss"));
    l << tracos;
    l << QStringLiteral("   Data     Descrição do Lancamento    Valor R$ ");
    l << iguais;
    for (const LancamentoFicha& f : lancamentos)
        l << AlinhaEsquerda(FormataDataCurta(f.data), 10) + u' ' + AlinhaEsquerda(lit(f.descricao), 26) + u' '
                 + AlinhaDireita(FormataValor(f.valores.debito - f.valores.credito), 10);
    l << iguais;
    l << QStringLiteral("            Total Qtde.        -> ") + dinheiro(t.qtde);
    l << QStringLiteral("            Vendas          R$ -> ") + dinheiro(t.total);
    l << QStringLiteral("            Pgto. a Vista   R$ -> ") + dinheiro(t.pgtovenda);
    l << QStringLiteral("            Estornos        R$ -> ") + dinheiro(t.estornos);
    l << QStringLiteral("            Devolucoes      R$ -> ") + dinheiro(t.devolucoes);
    l << QStringLiteral("            Pagamentos      R$ -> ") + dinheiro(t.abatimentos);
    l << QStringLiteral("            Descontos       R$ -> ") + dinheiro(t.desconto);
    l << QStringLiteral("            Lcto. de ajuste R$ -> ") + dinheiro(t.ajustes);
    l << QStringLiteral("            Liquido devedor R$ -> ") + dinheiro(t.liquido);
    if (c.comLimite) {
        l << tracos;
        l << QStringLiteral("            Limite de cred. R$ -> ") + dinheiro(c.limite);
        // Not held at 0: a limit of 300 with a net of 350 prints -50.
        l << QStringLiteral("            Saldo livre     R$ -> ") + dinheiro(c.limite - t.liquido);
        l << tracos;
    }
    return l;
}

namespace {

QString valorDevedor(const Devedor& d)
{
    // Keeping the last 10 characters saves the column width and the cents; a longer value loses
    // its leading characters on paper, while the total line adds the full amounts.
    return UltimosCaracteres(FormataValor(d.debito - d.desconto - d.credito), 10);
}

QString emitido(const QDateTime& emissao)
{
    return QStringLiteral("Emitido em:") + FormataDataCurta(emissao.date()) + QStringLiteral("   ")
           + emissao.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

// `largura` sets the length of the dashed line; the rows keep their fixed 6, 30 and 10 columns, 48
// with the blanks. With no debtors the headings and a zero total are still returned.
QStringList LinhasDevedoresCupom(const std::vector<Devedor>& devedores, const QDateTime& emissao, int largura)
{
    const QString iguais = QStringLiteral("====== ============================== ==========");
    QStringList l;
    l << QStringLiteral("          RELACAO DE CLIENTES DEVEDORES     ");
    l << emitido(emissao);
    l << RepeteCaractere(u'-', largura);
    l << QStringLiteral("Codigo    Nome do cliente devedor        Valor  ");
    l << iguais;
    for (const Devedor& d : devedores)
        l << AlinhaEsquerda(QString::number(d.codigo), 6) + u' ' + AlinhaEsquerda(lit(d.nome), 30) + u' '
                 + valorDevedor(d);
    l << iguais;
    l << QStringLiteral("   Total                     --> ") + dinheiro(TotalDevedores(devedores));
    return l;
}

QStringList LinhasDevedoresLargo(const std::vector<Devedor>& devedores, const QDateTime& emissao)
{
    const QString iguais =
        QStringLiteral("====== ================================================== ========== ===========");
    QStringList l;
    l << QStringLiteral("RELACAO DE CLIENTES DEVEDORES               ") + emitido(emissao);
    l << RepeteCaractere(u'-', 80);
    l << QStringLiteral("Codigo       Nome do cliente devedor                         Valor     Obs.        ");
    l << iguais;
    // 6, 50, 10 and 11 columns with three blanks make the 80 of the dashed line; the underscores
    // leave room to write by hand under "Obs.".
    for (const Devedor& d : devedores)
        l << AlinhaEsquerda(QString::number(d.codigo), 6) + u' ' + AlinhaEsquerda(lit(d.nome), 50) + u' '
                 + valorDevedor(d) + QStringLiteral(" ___________");
    l << iguais;
    l << QStringLiteral("   Total                     -------> ") + dinheiro(TotalDevedores(devedores));
    return l;
}

#include "pos/GravacaoVenda.h"

#include "core/AbntRounding.h"
#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DocumentoTitulo.h"
#include "core/JournalLines.h"
#include "core/JournalNames.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/ScriptJournal.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/SqlLiteral.h"
#include "core/TableVersion.h"
#include "core/TextRoutines.h"
#include "core/TotaisPre.h"
#include "core/Transaction.h"
#include "core/UnsyncedCommits.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/ContaCliente.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/EtapasProducao.h"
#include "pos/MovimentoCaixa.h"
#include "pos/NeighbourServices.h"
#include "pos/PosVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "pos/uprinc.h"
#include "core/ColumnValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kTitulo = QStringLiteral("NFCe_Titulo");
const QString kItensAlterados = QString::fromUtf8("Ítens da comanda/pré venda carregada foram pagos, cancelados ou "
                                                  "transferidos em outro terminal. Carregue novamente !");
const QString kAdiantamentosAlterados = QString::fromUtf8("Adiantamento do pedido carregado foi estornado ou usado em "
                                                          "outro terminal. Carregue novamente !");

// The record (PRE_Numero) and item (PRE_Item) of each line loaded from a
// pre-sale, tab or order, in the lines' order.
using LinhasCarregadas = std::vector<std::pair<QVariant, QVariant>>;

LinhasCarregadas linhasCarregadas()
{
    LinhasCarregadas out;
    for (const Row& r : dm().dblocal
                            .Select(QStringLiteral("select PRE_Numero,PRE_Item from vendanfce where PRE_Numero<>null "
                                                   "and PRE_Numero<>0"))
                            .rows)
        out.emplace_back(r.value(0), r.value(1));
    return out;
}

// The same from the lines already read (columns `pre` and `item`).
LinhasCarregadas linhasCarregadas(const RowSet& linhas, int pre, int item)
{
    LinhasCarregadas out;
    for (const Row& r : linhas.rows)
        if (!r.value(pre).isNull() && r.value(pre).toDouble() != 0)
            out.emplace_back(r.value(pre), r.value(item));
    return out;
}

// The records the sale's lines were loaded from, in their order.
QList<qint64> registrosCarregados(const LinhasCarregadas& linhas)
{
    std::set<qint64> registros;
    for (const auto& l : linhas)
        registros.insert(l.first.toLongLong());
    return QList<qint64>(registros.cbegin(), registros.cend());
}

// The loaded lines whose item was paid, deleted or transferred elsewhere
// ("record/item").
QStringList inativos(const LinhasCarregadas& linhas)
{
    QStringList out;
    QHash<qint64, QHash<qint64, bool>> ativos; // by record, then item
    for (const auto& [registro, item] : linhas) {
        const qint64 pre = registro.toLongLong();
        if (!ativos.contains(pre)) {
            QHash<qint64, bool>& itens = ativos[pre];
            for (const Row& i :
                 dm().dbdados.Select(QStringLiteral("select item,Status_item from pre1 where numero=?"), {pre}).rows)
                itens.insert(i.value(0).toLongLong(), i.value(1).toInt() == 0);
        }
        if (!ativos[pre].value(item.toLongLong(), false))
            out << QString::number(pre) + u'/' + item.toString();
    }
    return out;
}

using colunas::texto;
bool definido(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }
// A column's values for a journal line, as what they are: a text without
// accents, an amount (none is 0), an integer or null when it is empty.
JournalValue textoSemAcentos(const QVariant& v) { return JournalValue::text(RemoveAcentos(texto(v))); }
JournalValue valor(const QVariant& v) { return JournalValue::amount(v.isNull() ? 0.0 : v.toDouble()); }
JournalValue inteiroOuNulo(const QVariant& v)
{
    if (v.isNull())
        return JournalValue::null();
    // A number read from the database is never blank.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return JournalValue::integer(v.toLongLong());
    return v.toString().trimmed().isEmpty() ? JournalValue::null() : JournalValue::integer(v.toLongLong());
}
// An amount taken off after a minus: a negative one in brackets, or the two
// minus signs would read as a comment ("qtde=qtde--1") and swallow the rest
// of the statement.
JournalValue subtraendo(double v)
{
    if (v < 0) {
        const QString literal = ValorParaSQL(v);
        if (literal.startsWith(u'-'))
            return JournalValue::literal(u'(' + literal + u')');
    }
    return JournalValue::amount(v);
}
// A stored date, or today when it is none.
QString vencimento(const QVariant& v)
{
    const QDate d = v.toDate();
    return SqlLiteral::date(d.isValid() ? d : Clock::today());
}
// The costs of the products of a sale, by code, in the order of their codes.
class CustosDosProdutos {
public:
    void add(qlonglong codigo, QVariant custo) { custos_.emplace_back(codigo, std::move(custo)); }
    // Once every one was added.
    void ordenar()
    {
        std::sort(custos_.begin(), custos_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Null for a product not found (deleted, or gone from the catalogue).
    QVariant custo(qlonglong codigo) const
    {
        const auto it = std::lower_bound(custos_.cbegin(), custos_.cend(), codigo,
                                         [](const auto& c, qlonglong k) { return c.first < k; });
        return it != custos_.cend() && it->first == codigo ? it->second : QVariant();
    }

private:
    std::vector<std::pair<qlonglong, QVariant>> custos_;
};

// The cost of each product of the sale still in the catalogue (`codigos`:
// the lines' product codes, null for none). On SQLite the codes go as one
// list that the select walks, looking each one up by its key: a list of
// values (`in (?,…)`) is first copied into a temporary index at every run,
// which costs several times the lookups themselves.
CustosDosProdutos custosDosProdutos(std::vector<qlonglong> distintos)
{
    std::sort(distintos.begin(), distintos.end());
    distintos.erase(std::unique(distintos.begin(), distintos.end()), distintos.end());
    CustosDosProdutos custos;
    Database& banco = dm().dbdados;
    const auto ler = [&](const QString& sql, const SqlParams& valores) {
        for (const Row& r : banco.Select(sql, valores).rows)
            custos.add(r.value(0).toLongLong(), r.value(1));
    };
    if (distintos.empty())
        return custos;
    if (banco.dialect().isSQLite()) {
        // "[1,2,…]", written figure by figure.
        std::string texto(1, '[');
        texto.reserve(distintos.size() * 8 + 2);
        for (const qlonglong c : distintos) {
            std::array<char, 24> algarismos{};
            const auto fim = std::to_chars(algarismos.data(), algarismos.data() + algarismos.size(), c).ptr;
            texto.append(algarismos.data(), fim);
            texto += ',';
        }
        texto.back() = ']';
        const QString lista = QString::fromLatin1(texto);
        ler(QStringLiteral("select p.codigo,p.custo from json_each(?) j join produtos p on p.codigo=j.value where "
                           "p.apagado<>true"),
            {lista});
        custos.ordenar();
        return custos;
    }
    constexpr size_t porVez = 200;
    for (size_t i = 0; i < distintos.size(); i += porVez) {
        const size_t n = std::min(porVez, distintos.size() - i);
        QList<QVariant> parte;
        parte.reserve(qsizetype(n));
        for (size_t k = i; k < i + n; ++k)
            parte << distintos[k];
        // "?,?,…,?"
        QString marcas(qsizetype(2 * n - 1), u',');
        for (qsizetype k = 0; k < marcas.size(); k += 2)
            marcas[k] = u'?';
        ler(QStringLiteral("select codigo,custo from produtos where apagado<>true and codigo in (") + marcas + u')',
            SqlParams(parte));
    }
    custos.ordenar();
    return custos;
}

// A float as the old table showed it ("99,98").
QString comoNaTabela(Currency v)
{
    return QString::number(EmCentavos(v).toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A payment line of vendanfce1 as the recording reads it and an approved
// charge fills it in: the columns of kLinhasPagamento, in their order.
using LinhaPagamento = Row;
enum ColunaPagamento {
    cId,
    cForma,
    cEvento,
    cDup,
    cVenc,
    cValor,
    cValorPgto,
    cLiquido,
    cTpIntegra,
    cCnpj,
    cIndPag,
    cTBand,
    cCAut,
    cNsu,
    cE2E,
    cRede,
    cNomeDoProduto,
    cAcrescimoP,
    cAcrescimoV
};
const QString kLinhasPagamento =
    QStringLiteral("select qv_id,forma,evento,dup,venc,valor,valor_pgto_nfe,liquido,tpIntegra,CNPJ,indPag,tBand,cAut,"
                   "NSU,E2E,rede,Nome_do_Produto,acrescimo_p,acrescimo_v from vendanfce1 order by qv_id");

// What the check of the order's advances needs of the payment lines read.
QList<PagamentoComDocumento> comDocumentos(const RowSet& linhas)
{
    QList<PagamentoComDocumento> out;
    out.reserve(static_cast<qsizetype>(linhas.rows.size()));
    for (const LinhaPagamento& p : linhas.rows)
        out.append({texto(p.at(cDup)), texto(p.at(cForma)), MoedaDaColuna(p.at(cValor))});
    return out;
}

// The fee line sold as an item is appended at every attempt: one left by an
// earlier attempt goes first.
void removerTaxaServicoItem() { dm().dblocal.Exec(QStringLiteral("delete from vendanfce where taxa_servico=true;")); }

// True when the fee line was added.
bool incluirTaxaServicoItem()
{
    const TerminalState& s = terminal();
    const ConfignfSettings confignf(dm().dbdados);
    const int tipo = confignf.get(ConfignfField::tipo_taxa_servico);
    if (!s.Terminal_Taxa_de_Servicos || (tipo != 1 && tipo != 3))
        return false;
    const int codigo = confignf.get(ConfignfField::codigo_taxa_servico);
    const RowSet produto =
        dm().dbdados.Select(QStringLiteral("select ref,descricao from produtos where codigo=?"), {codigo});
    const Row vazio{QVariant(), QVariant()};
    const Row& p = produto.rows.empty() ? vazio : produto.rows.front();
    // A tenth of the gross in cents: exact at four decimals.
    const double valor = (TotalBrutoVenda() / 10).toDouble();
    const double tributo = ArredondaABNT(confignf.get(ConfignfField::tributos_nacionais), 3);
    const int linhas = dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt();
    DataSet& venda = tblvenda();
    venda.Append();
    venda.FieldByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    venda.FieldByName(QStringLiteral("barra")).SetAsString(QString());
    venda.FieldByName(QStringLiteral("ref")).SetAsString(texto(p.value(0)));
    venda.FieldByName(QStringLiteral("descricao")).SetAsString(RemoveAcentos(texto(p.value(1))));
    venda.FieldByName(QStringLiteral("un")).SetAsString(QStringLiteral("UN"));
    venda.FieldByName(QStringLiteral("qtde")).SetAsFloat(1);
    for (const char* c : {"valor_original", "valor_unitario", "valor_liq_unitario", "total_liquido", "total_bruto"})
        venda.FieldByName(QString::fromLatin1(c)).SetAsFloat(valor);
    venda.FieldByName(QStringLiteral("desconto_percentual")).SetAsFloat(0);
    venda.FieldByName(QStringLiteral("deconto_valor")).SetAsFloat(0);
    venda.FieldByName(QStringLiteral("ncm")).SetAsString(confignf.get(ConfignfField::NCM_Padrao));
    venda.FieldByName(QStringLiteral("tributo_percentual")).SetAsFloat(tributo);
    venda.FieldByName(QStringLiteral("tributo_valor")).SetAsFloat(ArredondaABNT(valor * tributo / 100, 3));
    venda.FieldByName(QStringLiteral("CSOSN_CST")).SetAsString(confignf.get(ConfignfField::NFCe_CSOSN_Sem_ST));
    venda.FieldByName(QStringLiteral("CFOP")).SetAsString(confignf.get(ConfignfField::NFCe_CFOP_Sem_ST));
    venda.FieldByName(QStringLiteral("CST_PIS_COFINS")).SetAsString(confignf.get(ConfignfField::PIS_COFINS_CST));
    venda.FieldByName(QStringLiteral("vendedor")).SetAsInteger(s.Terminal_Codigo_vendedor);
    venda.FieldByName(QStringLiteral("item_na_venda")).SetAsInteger(linhas + 1);
    venda.FieldByName(QStringLiteral("taxa_servico")).SetAsBoolean(true);
    venda.Post();
    return true;
}

Row formaDaLinha(const QString& forma, const QString& colunas)
{
    const RowSet rs =
        dm().dbdados.Select(QStringLiteral("select %1 from formas where descricao=?").arg(colunas), {forma});
    return rs.rows.empty() ? Row(colunas.count(QLatin1Char(',')) + 1) : rs.rows.front();
}

// A card line approved by PayGo or Payer: the transaction, network, brand
// and its code, authorisation and the acquirer's CNPJ.
void aprovarCartao(LinhaPagamento& p, const QString& nsu, const QString& rede, const QString& bandeira,
                   const QString& autorizacao, const QString& cnpj)
{
    p[cNsu] = nsu;
    p[cRede] = rede;
    p[cNomeDoProduto] = bandeira;
    p[cCAut] = autorizacao;
    p[cTBand] = CodigoBandeira(bandeira);
    p[cCnpj] = cnpj;
}

ObservadorEtapasGravacao& observador()
{
    static ObservadorEtapasGravacao o;
    return o;
}

void etapa(const char* nome)
{
    if (observador())
        observador()(nome);
}

// The local mark of a recorded sale whose after-sale steps are not done.
struct MarcaVenda {
    int numero = 0;
    int nfce = 0; // the note number a card charge reserved, 0 none
    bool fiscal = false;
    Currency total;
};

// The local mark (the latest, when a stop left more than one) and the
// number of the last sale concluded here (null none), in one read.
struct MarcaLocal {
    std::optional<MarcaVenda> marca;
    QVariant concluida;
};

MarcaLocal marcaLocal()
{
    const RowSet rs = dm().dblocal.Select(
        QStringLiteral("select g.qv_id,g.numero,g.nfce,g.fiscal,g.total,(select numero from vendaconcluida) from "
                       "(select 1) left join vendagravada g on g.qv_id=(select max(qv_id) from vendagravada)"));
    const Row& r = rs.rows.front();
    MarcaLocal m;
    m.concluida = r.value(5);
    if (!r.value(0).isNull())
        m.marca = MarcaVenda{r.value(1).toInt(), r.value(2).toInt(), r.value(3).toBool(), MoedaDaColuna(r.value(4))};
    return m;
}

// Written before the shared database commits: whatever stops the program
// afterwards, the next start knows which sale to look for. The reserved note
// number moves into the mark with it. A recording does not wait for the disk
// here: the transaction that records the sale holds a copy of the mark
// (marcarVendaNoBanco), and a power cut that undoes this write undoes
// everything the local database got after it, so the sale on the screen is
// then the one that copy names.
void marcarVenda(const MarcaVenda& m, bool esperarDisco = true)
{
    Database& local = dm().dblocal;
    std::optional<UnsyncedCommits> semEspera;
    if (!esperarDisco)
        semEspera.emplace(local);
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from vendagravada"));
    local.Exec(QStringLiteral("insert into vendagravada (numero,nfce,fiscal,total) values(?,?,?,?)"),
               {m.numero, m.nfce, m.fiscal, ColunaDaMoeda(m.total)});
    if (m.nfce != 0)
        local.Exec(QStringLiteral("delete from nfcereservada"));
    tx.commit();
}

// The copy of the mark in the shared database, inside the transaction that
// records the sale: one row per terminal, overwritten by its next sale (the
// terminal's first sale adds it). Every row of the terminal gets the mark,
// so the one read back is this one, as when they were replaced.
void marcarVendaNoBanco(Database& banco, const MarcaVenda& m)
{
    const QString terminal = NomeDoComputador();
    if (banco.Exec(QStringLiteral("update vendagravadaterminal set numero=?,nfce=?,fiscal=?,total=? where terminal=?"),
                   {m.numero, m.nfce, m.fiscal, ColunaDaMoeda(m.total), terminal})
        == 0)
        banco.Exec(
            QStringLiteral("insert into vendagravadaterminal (terminal,numero,nfce,fiscal,total) values(?,?,?,?,?)"),
            {terminal, m.numero, m.nfce, m.fiscal, ColunaDaMoeda(m.total)});
}

// The sale of the mark is not in the database: a number it had reserved goes
// back to the terminal's reservation for the next attempt.
void desmarcarVenda()
{
    Database& local = dm().dblocal;
    Transaction tx(local);
    local.Exec(QStringLiteral("insert into nfcereservada (numero) select nfce from vendagravada where nfce<>0 and "
                              "not exists (select 1 from nfcereservada)"));
    local.Exec(QStringLiteral("delete from vendagravada"));
    tx.commit();
}

// The note number this terminal reserved for a card charge and no note has
// taken yet, 0 none. A number meanwhile used or voided (a row in nfce) is
// dropped.
int numeroReservado()
{
    Database& local = dm().dblocal;
    const QVariant v = local.SelectValue(QStringLiteral("select numero from nfcereservada"));
    if (v.isNull())
        return 0;
    const int numero = v.toInt();
    if (dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce where nfce_numero=?"), {numero}).toInt()
        == 0)
        return numero;
    local.Exec(QStringLiteral("delete from nfcereservada"));
    return 0;
}

// One number per sale: the card lines of a sale, its attempts after a refused
// charge and, when it is given up, the next sale all take the number already
// reserved, so that the terminal never skips one that no note takes.
int reservarNumero()
{
    if (const int numero = numeroReservado())
        return numero;
    const int numero = nfceServices().ProximoNumeroNFCe(true);
    dm().dblocal.Exec(QStringLiteral("insert into nfcereservada (numero) values(?)"), {numero});
    return numero;
}

// The shared database is the judge of whether the journal committed.
bool vendaNoBanco(int numero)
{
    return !dm().dbdados.Select(QStringLiteral("select numero from cupom where numero=?"), {numero}).rows.empty();
}

// The shared copy of this terminal's last mark, when its sale is in the
// database and was not concluded here: the local mark was undone by a power
// cut that the recorded sale outlived, so the sale on the screen is that one.
// `concluida`: the last sale concluded here, as marcaLocal read it.
std::optional<MarcaVenda> marcaNoBanco(const QVariant& concluida)
{
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral(
            "select numero,nfce,fiscal,total from vendagravadaterminal where terminal=? order by qv_id desc"),
        {NomeDoComputador()});
    if (rs.rows.empty())
        return std::nullopt;
    const Row& r = rs.rows.front();
    const MarcaVenda m{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toBool(), MoedaDaColuna(r.value(3))};
    if ((!concluida.isNull() && concluida.toInt() == m.numero) || !vendaNoBanco(m.numero))
        return std::nullopt;
    return m;
}

// The shared copy catches one loss only: a local mark a power cut undid (its
// commit does not wait for the disk) while the recorded sale outlived it. A
// power cut also ends this process, and while it runs nothing takes a local
// mark away but the sale's conclusion (which names it in vendaconcluida) or
// finding the sale absent (never recorded, or deleted again: its number is
// not handed out again). So once the copy was looked at under the
// connections now open, with no local mark it names a sale concluded here or
// one not in the database, and is not read again until either connection is
// new (the next start, another server, a file put back) or rolled back.
struct CopiaVista {
    bool vista = false;
    quint64 local = 0;
    quint64 banco = 0;
};

CopiaVista& copiaVista()
{
    static CopiaVista c;
    return c;
}

bool copiaJaVista()
{
    const CopiaVista& c = copiaVista();
    return c.vista && c.local == ConnectionEpoch(dm().dblocal) && c.banco == ConnectionEpoch(dm().dbdados);
}

void lembrarCopiaVista() { copiaVista() = {true, ConnectionEpoch(dm().dblocal), ConnectionEpoch(dm().dbdados)}; }

// The mark goes only when the sale is known to be absent; when the database
// cannot tell, the next finishing or start asks again.
void esquecerSeAusente(int numero)
{
    try {
        if (!vendaNoBanco(numero))
            desmarcarVenda();
    } catch (const std::exception&) {
        // The mark stays.
    }
}

void reportarVendaPendente(int numero, const std::exception& e)
{
    const QString erro = QString::fromUtf8(e.what());
    GravaLogDiario(QStringLiteral("VENDA NRo ") + QString::number(numero) + QStringLiteral(" GRAVADA SEM CONCLUSÃO: ")
                   + erro);
    currentSound().beep();
    MostraAlerta2(QStringLiteral("A venda NRo ") + QString::number(numero)
                      + QStringLiteral(" foi gravada, mas não foi concluída !"),
                  QStringLiteral("Ela será concluída na próxima finalização ou no próximo início do programa."),
                  QStringList{erro}, 0);
}

// The note of the recorded sale. One already stored for it (the program
// stopped while it was sent) is sent again under its own number, so under
// the same key: the authority's duplicate answer then tells that it had
// authorized it, and no second note is issued.
int emitirNota(const MarcaVenda& m)
{
    const RowSet notas = dm().dbdados.Select(
        QStringLiteral("select nfce_numero,NFCe_Transmitida,NFCE_Emitida_em_Contingencia from nfce where "
                       "NFCE_Numero_da_Venda=? and nfce_cancelada<>true and NFCE_Numero_Inutilizado<>true "
                       "order by numero desc"),
        {m.numero});
    if (notas.rows.empty())
        return nfceServices().EmitirNFCe(m.nfce, m.numero);
    const Row& n = notas.rows.front();
    if (n.value(1).toBool())
        return 0;
    if (n.value(2).toBool())
        return 1;
    return nfceServices().EmitirNFCe(n.value(0).toInt(), m.numero);
}

// The note was not issued: the sale comes back on the screen for another
// attempt with its card and PIX lines already paid (the next attempt charges
// none of them again), and the recorded one is deleted. Each step can run
// again after a stop.
void trazerVendaDeVolta(const MarcaVenda& m)
{
    Database& local = dm().dblocal;
    {
        Transaction tx(local);
        local.Exec(QStringLiteral("delete from vendanfce1;"));
        if (local.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() == 0)
            RefazerVenda(m.numero);
        RecarregarPagamentosIntegrados(m.numero);
        tx.commit();
    }
    etapa("recarregada");
    DesfazerVenda(m.numero, true);
    if (vendaNoBanco(m.numero))
        throw EDatabaseError(QStringLiteral("A venda gravada não pôde ser apagada."));
    etapa("desfeita");
    desmarcarVenda();
    removerTaxaServicoItem();
    tblvenda().Refresh();
    MostrarStatusProduto();
}

// What became of a recorded sale's after-sale steps.
enum class Desfecho { Concluida, TrazidaDeVolta, Pendente };

// The steps after the journal committed, for the sale of the mark, once
// `registro` (how the sale came here) is in the daily log: the payment lines
// go (the recorded sale holds them), the note is issued (a fiscal sale),
// `impressos` prints what the sale prints, then the sale is done (the work
// tables cleared together with the mark) or, with no note, brought back.
// Nothing here raises but the daily log's first line, as where it was
// written before: a failure on the way (the database out of reach) is
// reported and leaves the mark for the next finishing or start.
// `impressos` empty: the sale prints nothing; `carregadas` false: none of
// the sale's lines came from a tab or pre-sale (the recording read them
// all), so there is none to close; `etapas` false: the recording wrote no
// delivery promise, so no production stage is timed.
Desfecho concluirVendaGravada(const MarcaVenda& m, const QString& registro, const std::function<void()>& impressos,
                              bool carregadas = true, bool etapas = true)
{
    const QString fechamento = (QStringLiteral("FECHAMENTO DE VENDA NRo") + QString::number(m.numero)
                                + QStringLiteral(" R$ ") + comoNaTabela(m.total))
                                   .trimmed();
    // With no note to issue and nothing to print, nothing is shown or asked
    // between the journal's commit and the sale's closing: the two lines of
    // the log are written together, and the payment lines go with the other
    // work tables in the conclusion's transaction instead of a commit of
    // their own. A stop before that leaves them with the mark, and the
    // conclusion that the next finishing or start runs empties them.
    const bool direta = !m.fiscal && !impressos;
    if (direta)
        GravaLogDiario(QStringList{registro, fechamento});
    else
        GravaLogDiario(registro);
    // The payment lines still there, left for the conclusion.
    bool pagamentos = direta;
    try {
        if (!direta) {
            // Until the mark goes, losing this to a power cut only repeats it.
            UnsyncedCommits semEspera(dm().dblocal);
            dm().dblocal.Exec(QStringLiteral("delete from vendanfce1;"));
            tblvenda1().Emptied();
        }
        etapa("pagamentos");
        bool emitida = true;
        if (m.fiscal) {
            const int retorno = emitirNota(m);
            emitida = retorno == 0 || retorno == 1;
        }
        etapa("nota");
        if (impressos)
            impressos();
        if (!emitida) {
            trazerVendaDeVolta(m);
            return Desfecho::TrazidaDeVolta;
        }
        if (!direta)
            GravaLogDiario(fechamento);
        terminal().numero_da_ultima_venda = m.numero;
        if (carregadas)
            FecharComandasPagas();
        {
            // Undone by a power cut, the mark comes back with the work
            // tables and the sale is concluded again.
            Database& local = dm().dblocal;
            UnsyncedCommits semEspera(local);
            Transaction tx(local);
            local.Exec(QStringLiteral("delete from vendagravada"));
            local.Exec(QStringLiteral("delete from vendaconcluida"));
            local.Exec(QStringLiteral("insert into vendaconcluida (numero) values(?)"), {m.numero});
            LimparVendaAtual();
            tx.commit();
            pagamentos = false;
        }
        etapa("concluida");
        if (etapas)
            ProgramarEtapasProducao(QString::number(m.numero));
        return Desfecho::Concluida;
    } catch (const std::exception& e) {
        // The sale left pending shows no payment lines, as when they go
        // first.
        if (pagamentos) {
            try {
                dm().dblocal.Exec(QStringLiteral("delete from vendanfce1;"));
                tblvenda1().Emptied();
            } catch (const std::exception&) {
                // They go with the conclusion the next finishing runs.
            }
        }
        reportarVendaPendente(m.numero, e);
        return Desfecho::Pendente;
    }
}

// The sale's lines as they are recorded: only the columns they are recorded
// and summed from, by place, in their order.
namespace coluna_item {
enum Coluna {
    item_na_venda,
    codigo,
    barra,
    qtde,
    valor_liq_unitario,
    valor_unitario,
    desconto_percentual,
    vendedor,
    impressora,
    PRE_Numero,
    PRE_Obs,
    PRE_Item,
    numero_ticket,
    total_bruto,
    codigo_da_unidade,
    qtde_de_unidades_vendidas,
    total_liquido,
    taxa_servico,
    // Only for a sale to the client's account.
    descricao,
    ref
};
} // namespace coluna_item

RowSet itensDaVenda(bool naConta)
{
    const QString colunas =
        QStringLiteral("select item_na_venda,codigo,barra,qtde,valor_liq_unitario,valor_unitario,desconto_percentual,"
                       "vendedor,impressora,PRE_Numero,PRE_Obs,PRE_Item,numero_ticket,total_bruto,codigo_da_unidade,"
                       "qtde_de_unidades_vendidas,total_liquido,taxa_servico");
    return dm().dblocal.Select(colunas + (naConta ? QStringLiteral(",descricao,ref") : QString())
                               + QStringLiteral(" from vendanfce order by item_na_venda"));
}

// What the recording looks for in the sale's lines before it starts, in one
// reading of them: the loaded lines (as linhasCarregadas()), whether a fee
// line an attempt that stopped left may be there (removerTaxaServicoItem's)
// and whether a line may go to a production printer (NumerarTickets'). The
// lines read are those the journal records when no step on the way changes
// them.
struct MarcasDasLinhas {
    RowSet linhas; // itensDaVenda(false)
    LinhasCarregadas carregadas;
    bool taxa = false;
    bool impressoras = false;
};

MarcasDasLinhas marcasDasLinhas()
{
    MarcasDasLinhas m;
    m.linhas = itensDaVenda(false);
    m.carregadas = linhasCarregadas(m.linhas, coluna_item::PRE_Numero, coluna_item::PRE_Item);
    for (const Row& r : m.linhas.rows) {
        // Any value the two steps might take counts (they then run and the
        // lines are read again).
        const QVariant& impressora = r[coluna_item::impressora];
        m.taxa = m.taxa || (!r[coluna_item::taxa_servico].isNull() && r[coluna_item::taxa_servico].toBool());
        m.impressoras = m.impressoras || (!impressora.isNull() && impressora.toDouble() != 0);
    }
    return m;
}

// ChaveItemVenda, without going through text for a sale number that leaves
// it a whole number of up to 18 figures: the place's figures after the
// number's.
qint64 chaveItem(int numero, int posicao)
{
    if (numero > 0 && posicao > 0) {
        qint64 escala = 1;
        int algarismos = 0;
        for (int p = posicao; p > 0; p /= 10) {
            escala *= 10;
            ++algarismos;
        }
        for (int n = numero; n > 0; n /= 10)
            ++algarismos;
        if (algarismos <= 18)
            return numero * escala + posicao;
    }
    return ChaveItemVenda(numero, posicao);
}

// One recording: the numbers and amounts fixed at its start, the journal it
// writes and the electronic charges made while writing it.
class GravacaoVenda {
public:
    explicit GravacaoVenda(bool imprimir) : s_(terminal()), imprimir_(imprimir) {}

    bool executar();

private:
    // `pagamentosLidos`: the payment lines read at the start of the
    // recording; the charges write their approvals on them.
    void montarJornal(MarcasDasLinhas marcas, RowSet& pagamentosLidos);
    void numerar();
    void naoGravada(const std::exception& e);
    // The lines gather in memory and reach the journal's file in one write:
    // before an electronic charge (what was written so far is on disk
    // before anything leaves the shop) and when the journal is complete.
    void linha(const QString& sql) { linhas_.add(sql); }
    void linha(const QString& forma, std::initializer_list<JournalValue> valores) { linhas_.add(forma, valores); }
    void gravarJornal();
    bool valoresIniciais(const RowSet* linhas);
    void cabecalho();
    void itens();
    void complementos();
    void pagamentos(RowSet& linhas);
    // Charges a PayGo (7), Payer (5) or PIX (8) line not charged yet; false
    // when the charge was not approved.
    bool cobrar(LinhaPagamento& p);
    void registrarAprovacao(const LinhaPagamento& p);
    void imprimirComprovante();
    // Whether the sale prints its production guides.
    static bool imprimeGuias();
    void guiasProducao();
    void mostrarTitulo(const QString& texto);

    TerminalState& s_;
    const bool imprimir_;
    QString cliente_;
    QDateTime momento_;
    QString hoje_;
    QString agora_;
    Currency arredondamento_;
    Currency acrescimos_;
    Currency pago_;
    Currency totalTexto_;
    double movimento_ = 0;
    int numero_ = 0;
    // The payment lines on the screen when the recording started.
    int linhasPagamento_ = 0;
    // The receivable document of each payment line, in their order.
    QStringList documentos_;
    QString arquivo_;
    JournalLines linhas_;
    bool jornalIniciado_ = false; // its file written to
    // The place in the list of each line, by its own number (item_na_venda),
    // when the sale may have add-ons.
    QHash<qint64, int> posicoes_;
    // The lines recorded, read once their list is complete.
    RowSet itensVenda_;
    // The sums of the lines valoresIniciais read, when they are those
    // recorded.
    TotaisDasLinhas totaisLidos_;
    bool contaCliente_ = false;
    // Whether the sale's lines may have kit components (vendanfce3) or
    // add-ons (vendanfce2): when not, they are not read.
    bool componentes_ = true;
    bool complementos_ = true;
    QString vencimentoConta_ = QStringLiteral("null");
    Currency encargos_;
    Currency frete_;
    Currency produtos_;
    Currency descontos_;
    Currency total_;
    double qtdeUltimoItem_ = 0;
    bool fiscal_ = false;
    bool recusada_ = false;
    // An approval was written on a payment line during the recording.
    bool aprovacoes_ = false;
    bool prometida_ = false; // a delivery promise (cupom8) is in the journal
    // A payment line holds an order's advance: only then may one be found
    // reversed or used under the transaction (no step writes `dup`).
    bool adiantamentos_ = false;
    bool carne_ = false;
    int nfceReservada_ = 0;
};

void GravacaoVenda::mostrarTitulo(const QString& t)
{
    if (s_.tela)
        s_.tela->ShowText(kTitulo, t, TextColor::Green);
}

// `linhas`: the sale's lines, when those read before the recording started
// still stand. True when they still stand afterwards (no wholesale promotion
// changed them) and gave the total CalcularTotalVenda would have read.
bool GravacaoVenda::valoresIniciais(const RowSet* linhas)
{
    // TotalPagamentosNFe, TotalAcrescimosPagamentos, the number of payment
    // lines and VendaComConvenio, in one read (no payment line comes or
    // goes, nor changes its kind, until the journal is written), with
    // whether a wholesale promotion is to be applied to the lines and
    // whether they have kit components or add-ons.
    const RowSet p = dm().dblocal.Select(
        QStringLiteral("select sum(valor_pgto_nfe),sum(acrescimo_v),count(*),max(evento=2),exists(select 1 from "
                       "vendanfce5 where tipo=1),exists(select 1 from vendanfce3 where item_na_venda is not null),"
                       "exists(select 1 from vendanfce2) from vendanfce1"));
    const auto valor = [&p](int c) { return p.rows.empty() ? QVariant() : p.rows[0].value(c); };
    pago_ = CentavosDaColuna(valor(0));
    acrescimos_ = MoedaDaColuna(valor(1));
    linhasPagamento_ = p.rows.empty() ? 0 : p.rows[0].value(2).toInt();
    contaCliente_ = !p.rows.empty() && p.rows[0].value(3).toInt() == 1;
    // Read with the payment lines: no step between here and the journal's
    // lines (the numbers, the fee line, the lines' reading) adds a kit
    // component or an add-on, so a sale without them does not read their
    // tables again.
    componentes_ = p.rows.empty() || p.rows[0].value(5).toBool();
    complementos_ = p.rows.empty() || p.rows[0].value(6).toBool();
    // A wholesale promotion is applied only to a line it names (vendanfce5,
    // kind 1): without one, the total comes from the lines read.
    const bool lidas = linhas && !p.rows.empty() && !p.rows[0].value(4).toBool();
    if (lidas) {
        totaisLidos_ = TotaisDasLinhas();
        for (const Row& r : linhas->rows)
            totaisLidos_.somar(r.value(coluna_item::total_bruto), r.value(coluna_item::total_liquido));
        totalTexto_ = EmCentavos(TotalVendaSobreItens(0, totaisLidos_.liquido).total);
    } else {
        totalTexto_ = EmCentavos(CalcularTotalVenda(0).total);
    }
    // The lines pay the sale with their surcharges: what they leave of both
    // uncovered is the rounding.
    const Currency devido = totalTexto_ + acrescimos_;
    arredondamento_ = pago_ <= devido ? devido - pago_ : Currency();
    if (s_.Venda_cliente.codigo == 0)
        s_.Venda_cliente.codigo = 1;
    cliente_ = QString::number(s_.Venda_cliente.codigo);
    momento_ = Clock::now();
    hoje_ = SqlLiteral::date(momento_.date());
    agora_ = SqlLiteral::time(momento_.time());
    fiscal_ = PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) == 0 && !s_.emitir_nfe;
    // A number reserved by a refused charge or a sale given up is this
    // note's, also when no card pays it.
    nfceReservada_ = fiscal_ ? numeroReservado() : 0;
    return lidas;
}

void GravacaoVenda::cabecalho()
{
    using V = JournalValue;
    const TerminalState& s = s_;
    const QString n = QString::number(numero_);
    const bool entrega = s.Terminal_Tipo_de_Movimento == 3;
    linha(QStringLiteral("insert into cupom (numero,data,hora,codigo,produtos,desconto,encargos,arredondamento,total,"
                         "movimento,terminal,turno_numero,codigo_func,tipo_de_venda,endereco_entrega,vl_frete) "
                         "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"),
          {V::integer(numero_), V::literal(hoje_), V::literal(agora_), V::literal(cliente_),
           V::amount(produtos_.toDouble()), V::amount(descontos_.toDouble()), V::amount(encargos_.toDouble()),
           V::amount(arredondamento_.toDouble()), V::amount(total_.toDouble()), V::amount(movimento_),
           V::text(NomeDoComputador()), V::integer(s.Terminal_numero_do_turno), V::integer(s.Terminal_Codigo_vendedor),
           V::integer(s.Terminal_Tipo_de_Movimento),
           s.Venda_Endereco_entrega == 0 ? V::null() : V::integer(s.Venda_Endereco_entrega),
           V::amount(entrega ? s.Terminal_Vl_Frete : 0)});
    if (!s.Numero_de_Romaneio.isEmpty())
        linha(QStringLiteral("insert into cupom9(numero,romaneio) values(?,?);"),
              {V::integer(numero_), V::integer(s.Numero_de_Romaneio.toLongLong())});
    if (!(s.obs_linha_1 + s.obs_linha_2 + s.obs_linha_3 + s.obs_linha_4).isEmpty())
        linha(
            QStringLiteral("insert into cupom6(numero,obs1_venda,obs2_venda,obs3_venda,obs4_venda)values(?,?,?,?,?);"),
            {V::integer(numero_), textoSemAcentos(s.obs_linha_1), textoSemAcentos(s.obs_linha_2),
             textoSemAcentos(s.obs_linha_3), textoSemAcentos(s.obs_linha_4)});
    // The order of the day restarts every calendar day, whatever the shift.
    const QVariant ordem = dm().dbdados.SelectValue(
        QStringLiteral("select max(ordem_no_turno) numero from cupom5 where data=?"), {momento_.date()});
    linha(QStringLiteral("insert into cupom5 (numero,ordem_no_turno,numero_do_turno,data) values(?,?,?,?);"),
          {V::integer(numero_), V::integer(ordem.isNull() ? 1 : ordem.toInt() + 1),
           V::integer(s.Terminal_numero_do_turno), V::literal(hoje_)});
    if (entrega) {
        const QDateTime prometido = FromModelDate(s.Terminal_DtHr_Entrega);
        if (s.Terminal_DtHr_Entrega != 0 && momento_ < prometido) {
            const RowSet etapa = dm().dbdados.Select(
                QStringLiteral("select codigo,ordem from statuspd where usar_no_painel=true order by ordem"));
            const Row vazio{QVariant(), QVariant()};
            const Row& e = etapa.rows.empty() ? vazio : etapa.rows.front();
            prometida_ = true;
            linha(QStringLiteral("insert into cupom8(numero,etapa,ordem,data_para_entregar,hora_para_entregar) "
                                 "values(?,?,?,?,?);"),
                  {V::integer(numero_), inteiroOuNulo(e.value(0)), V::text(texto(e.value(1))),
                   V::literal(SqlLiteral::date(prometido.date())), V::literal(SqlLiteral::time(prometido.time()))});
        }
        for (const Row& etapa : dm().dbdados.Select(QStringLiteral("select codigo from statuspd order by ordem")).rows)
            linha(QStringLiteral("insert into cupom7(numero,codigo_status) values(?,?);"),
                  {V::integer(numero_), V::integer(etapa.value(0).toLongLong())});
    }
    if (!contaCliente_)
        return;
    // On the account the sale's delivery fee and its charges (the service
    // fee, the surcharges of its lines) are debited beside its items.
    const QVariant primeiro =
        frete_ > Currency() || encargos_ > Currency()
            ? dm().dblocal.SelectValue(QStringLiteral("select codigo from vendanfce order by item_na_venda"))
            : QVariant();
    const auto debito = [&](const char* descricao, Currency valor) {
        if (valor <= Currency())
            return;
        linha(QStringLiteral("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,"
                             "movimento,baixado,produto,ref,lctomanual,venda,dt_lcto,hora,vencimento,tipo_lancamento) "
                             "values(?,?,1,?,?,?,0,0,?,false,?,null,false,?,?,?,?,0);"),
              {V::literal(cliente_), V::literal(hoje_), V::text(QString::fromLatin1(descricao)),
               V::text(QStringLiteral("V-") + n), V::amount(valor.toDouble()), V::amount(movimento_),
               inteiroOuNulo(primeiro), V::integer(numero_), V::literal(hoje_), V::literal(agora_),
               V::literal(vencimentoConta_)});
    };
    debito("TAXA DE ENTREGA", frete_);
    debito("ENCARGOS", encargos_);
}

void GravacaoVenda::itens()
{
    using V = JournalValue;
    const V n = V::integer(numero_);
    const V tipoDeVenda = V::integer(s_.Terminal_Tipo_de_Movimento);
    const V vendedorDoTerminal = V::integer(s_.Terminal_Codigo_vendedor);
    const V movimento = V::amount(movimento_);
    const V hoje = V::literal(hoje_);
    // Each line's share of the rounding and the charges is a unit figure at
    // three decimals, worked out in double from the sale's amounts.
    const double liquidoItens = (produtos_ - descontos_).toDouble();
    const double arredondamento = arredondamento_.toDouble();
    const double encargos = encargos_.toDouble();
    using namespace coluna_item;
    const RowSet& rs = itensVenda_;
    std::vector<qlonglong> codigos;
    codigos.reserve(rs.rows.size());
    for (const Row& r : rs.rows)
        if (!r.at(codigo).isNull())
            codigos.push_back(r.at(codigo).toLongLong());
    const CustosDosProdutos custos = custosDosProdutos(std::move(codigos));
    // The kit components of every line, read once, in the order entered.
    QHash<qlonglong, QList<Row>> componentes;
    if (componentes_)
        for (const Row& k :
             dm().dblocal
                 .Select(QStringLiteral("select item_na_venda,codigo,codigo_da_composicao,qtde_vendida from "
                                        "vendanfce3 where item_na_venda is not null order by qv_id"))
                 .rows)
            componentes[k.value(0).toLongLong()] << Row{k.value(1), k.value(2), k.value(3)};
    // The stock of a product goes down by what was sold of it (a product
    // with no stock yet starts at 0).
    const auto baixarEstoque = [this](const V& produto, double vendido) {
        linha(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null;"), {produto});
        linha(QStringLiteral("update produtos set qtde=qtde-? where codigo=?;"), {subtraendo(vendido), produto});
    };
    int posicao = 0;
    posicoes_.clear();
    for (const Row& r : rs.rows) {
        ++posicao;
        // Only add-ons look a line up by its number.
        if (complementos_)
            posicoes_.insert(r.at(item_na_venda).toLongLong(), posicao);
        const double q = r.at(qtde).toDouble();
        const double peso = liquidoItens != 0 ? q * r.at(valor_liq_unitario).toDouble() / liquidoItens : 0;
        // Nothing to spread rounds to 0 whatever the line's weight.
        const double arredUnit = q != 0 && arredondamento != 0 ? ArredondaABNT(arredondamento * peso / q, 3) : 0;
        const double encargosUnit = q != 0 && encargos != 0 ? ArredondaABNT(encargos * peso / q, 3) : 0;
        const QVariant& produto = r.at(codigo);
        const QVariant custo = produto.isNull() ? QVariant() : custos.custo(produto.toLongLong());
        const V chave = V::integer(chaveItem(numero_, posicao));
        const QVariant& vendedorDaLinha = r.at(vendedor);
        const QVariant& aImpressora = r.at(impressora);
        const V qtdeLinha = V::amount(q);
        const V codigoLinha = inteiroOuNulo(produto);
        std::array<V, 15> valores{chave,
                                  n,
                                  codigoLinha,
                                  textoSemAcentos(r.at(barra)),
                                  qtdeLinha,
                                  valor(custo),
                                  valor(r.at(valor_unitario)),
                                  valor(r.at(desconto_percentual)),
                                  V::amount(arredUnit),
                                  definido(vendedorDaLinha) ? V::integer(vendedorDaLinha.toLongLong())
                                                            : vendedorDoTerminal,
                                  tipoDeVenda,
                                  V::amount(encargosUnit),
                                  V::integer(aImpressora.isNull() ? 0 : aImpressora.toLongLong()),
                                  V::null(),
                                  V::null()};
        const bool carregada = definido(r.at(PRE_Numero));
        if (carregada) {
            // The line names the item it pays, so that deleting the sale
            // opens it again.
            valores[13] = V::integer(r.at(PRE_Numero).toLongLong());
            valores[14] = inteiroOuNulo(r.at(PRE_Item));
            linhas_.add(QStringLiteral("insert into cupom1 (item,numero,codigo,barra,qtde,custo,valor_bruto_unitario,"
                                       "desconto_percentual,valor_arredondamento_unitario,codigo_func,tipo_de_venda,"
                                       "vl_encargos,impressora,PRE_Numero,PRE_Item) "
                                       "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"),
                        std::span<const V>(valores));
        } else {
            linhas_.add(QStringLiteral("insert into cupom1 (item,numero,codigo,barra,qtde,custo,valor_bruto_unitario,"
                                       "desconto_percentual,valor_arredondamento_unitario,codigo_func,tipo_de_venda,"
                                       "vl_encargos,impressora) values(?,?,?,?,?,?,?,?,?,?,?,?,?);"),
                        std::span<const V>(valores.data(), 13));
        }
        // Only an item still active is paid (the transaction checked them
        // all under the records' keys first); no workstation's mark stays on
        // it.
        if (carregada) {
            const V pre = V::integer(r.at(PRE_Numero).toLongLong());
            const V item = inteiroOuNulo(r.at(PRE_Item));
            linha(QStringLiteral("update pre1 set Status_item=2,Obs=? where numero=? and item=? and "
                                 "coalesce(Status_item,0)=0;"),
                  {V::text(texto(r.at(PRE_Obs))), pre, item});
            linha(QStringLiteral("delete from pre11 where numero=? and item=?;"), {pre, item});
        }
        if (definido(aImpressora))
            linha(QStringLiteral("insert into cupom10(numero,item,impressora,numero_ticket) values(?,?,?,?);"),
                  {n, chave, V::integer(aImpressora.toLongLong()), inteiroOuNulo(r.at(numero_ticket))});
        if (contaCliente_)
            linha(QStringLiteral("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,"
                                 "movimento,baixado,produto,ref,lctomanual,venda,dt_lcto,hora,vencimento,"
                                 "tipo_lancamento) values(?,?,?,?,?,?,0,?,?,false,?,?,false,?,?,?,?,0);"),
                  {V::integer(s_.Venda_cliente.codigo), hoje, qtdeLinha, textoSemAcentos(r.value(descricao)),
                   V::text(QStringLiteral("V-") + QString::number(numero_)), valor(r.at(total_bruto)),
                   valor(r.at(desconto_percentual)), movimento, codigoLinha, textoSemAcentos(r.value(ref)), n, hoje,
                   V::literal(agora_), V::literal(vencimentoConta_)});
        // A package takes its units off the unit product's stock.
        const QVariant& unidade = r.at(codigo_da_unidade);
        const V estoque = V::integer(definido(unidade) ? unidade.toLongLong() : produto.toLongLong());
        const QVariant& unidades = r.at(qtde_de_unidades_vendidas);
        baixarEstoque(estoque, unidades.isNull() ? q : unidades.toDouble());
        const auto kit = componentes.constFind(r.at(item_na_venda).toLongLong());
        if (kit != componentes.cend())
            for (const Row& k : *kit) {
                const V componente = V::integer(k.value(1).toLongLong());
                const double vendida = k.value(2).isNull() ? 0.0 : k.value(2).toDouble();
                baixarEstoque(componente, vendida);
                linha(QStringLiteral("insert into cupom4 (numero,item_na_venda,codigo,codigo_da_composicao,"
                                     "qtde_vendida) values(?,?,?,?,?);"),
                      {n, chave, inteiroOuNulo(k.value(0)), componente, V::amount(vendida)});
            }
        qtdeUltimoItem_ = q;
    }
    // A record paid in part keeps the totals of what is still to be paid.
    for (const qint64 pre : registrosCarregados(linhasCarregadas(rs, PRE_Numero, PRE_Item)))
        linha(SqlTotaisPre(), {V::integer(pre)});
}

void GravacaoVenda::complementos()
{
    if (!complementos_)
        return;
    for (const Row& r :
         dm().dblocal.Select(QStringLiteral("select item,codigo,descricao,valor from vendanfce2 order by qv_id"))
             .rows) {
        // An add-on names its line by the line's own number; the recorded
        // key is the line's place, as cupom1's.
        const auto posicao = posicoes_.constFind(r.value(0).toLongLong());
        if (posicao == posicoes_.cend())
            continue;
        linha(QStringLiteral("insert into cupom3 (NUMERO,ITEM,CODIGO,DESCRICAO,VALOR) values(?,?,?,?,?);"),
              {JournalValue::integer(numero_), JournalValue::integer(ChaveItemVenda(numero_, *posicao)),
               inteiroOuNulo(r.value(1)), textoSemAcentos(r.value(2)), valor(r.value(3))});
    }
}

bool GravacaoVenda::cobrar(LinhaPagamento& p)
{
    const int evento = p.at(cEvento).toInt();
    if ((evento != 5 && evento != 7 && evento != 8) || !texto(p.at(cNsu)).isEmpty())
        return true;
    gravarJornal();
    const QString forma = texto(p.at(cForma));
    const double valor = p.at(cValorPgto).toDouble();
    QString documento;
    if ((evento == 5 || evento == 7) && fiscal_) {
        if (nfceReservada_ == 0)
            nfceReservada_ = reservarNumero();
        documento = QStringLiteral("NFCe-") + QString::number(nfceReservada_);
    }
    if (evento == 7) {
        TTEF_PAYGO_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor;
        req.Requisicao_documentNumber = documento;
        const Row f = formaDaLinha(forma, QStringLiteral("TEF_PAYGO_Modalidade,TEF_PAYGO_Tipocartao,"
                                                         "TEF_PAYGO_ModFinanciamento,TEF_PAYGO_autorizador"));
        req.Requisicao_modalidade = f.value(0).toInt();
        req.Requisicao_Tipocartao = f.value(1).toInt();
        req.Requisicao_ModFinanciamento = f.value(2).toInt();
        req.Requisicao_autorizador = texto(f.value(3));
        const TTEF_PAYGO_Resp r = paymentServices().ChargePayGo(req).Retorno_TEF;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return false;
        aprovarCartao(p, r.idPaygo, r.acquirer, r.flag, r.authorizerId, CnpjAdquirente(r.acquirer));
    } else if (evento == 5) {
        TTEF_PAYER_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor;
        req.Requisicao_documentNumber = documento;
        const Row f = formaDaLinha(forma, QStringLiteral("TEF_PAYER_paymentMethod,TEF_PAYER_paymentType,"
                                                         "TEF_PAYER_paymentMethodSubType"));
        req.Requisicao_paymentMethod = f.value(0).toInt();
        req.Requisicao_paymentType = f.value(1).toInt();
        req.Requisicao_paymentMethodSubType = f.value(2).toInt();
        const TTEF_PAYER_Resp r = paymentServices().ChargePayer(req).Retorno_TEF;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return false;
        aprovarCartao(p, r.idPayer, r.acquirer, r.flag, r.authorizerId, r.acquirerCNPJ);
    } else {
        TPIX_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor;
        req.cod_cliente = s_.Venda_cliente.codigo;
        const TPIX_Resp r = paymentServices().ChargePix(req).Retorno_PIX;
        if (r.statusTransaction != QLatin1String("APPROVED"))
            return false;
        p[cNsu] = r.TxID;
        p[cE2E] = r.E2E;
    }
    p[cTpIntegra] = 1;
    registrarAprovacao(p);
    return true;
}

// The approval is written back at once, so that a later refusal never
// charges this line again.
void GravacaoVenda::registrarAprovacao(const LinhaPagamento& p)
{
    auto v = [&p](ColunaPagamento c) {
        const QString t = texto(p.at(c));
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    dm().dblocal.Exec(QStringLiteral("update vendanfce1 set NSU=?,rede=?,Nome_do_Produto=?,cAut=?,tBand=?,CNPJ=?,E2E=?,"
                                     "tpIntegra=1 where qv_id=?"),
                      {v(cNsu), v(cRede), v(cNomeDoProduto), v(cCAut), p.at(cTBand), v(cCnpj), v(cE2E), p.at(cId)});
    aprovacoes_ = true;
}

void GravacaoVenda::pagamentos(RowSet& linhas)
{
    using V = JournalValue;
    qsizetype linhaAtual = 0;
    for (LinhaPagamento& p : linhas.rows) {
        const QString forma = texto(p.at(cForma));
        const int evento = p.at(cEvento).toInt();
        const QString documento = linhaAtual < documentos_.size() ? documentos_[linhaAtual] : DocumentoContaReceber();
        ++linhaAtual;
        // An order's advance entered the drawer when it was taken: its line
        // keeps the advance's document and moves no money again.
        const QString adiantamento = texto(p.at(cDup));
        const bool doAdiantamento = MovimentoDoAdiantamento(adiantamento).has_value();
        adiantamentos_ = adiantamentos_ || doAdiantamento;
        if (!doAdiantamento) {
            const MovimentoCaixaNoJornal caixa =
                LinhaMovimentoCaixa(s_, forma, 0, numero_, MoedaDaColuna(p.at(cValorPgto)), movimento_);
            linhas_.add(caixa.forma, caixa.valores);
        }
        if (evento == 1) {
            carne_ = true;
            linha(QStringLiteral(
                      "insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,"
                      "movimento,baixado,funcion,lctomanual,devolucao,venda,dt_lcto,hora,tipo_lancamento,"
                      "vencimento) values(?,?,1,'PARCELAMENTO DA VENDA',?,?,0,0,?,false,1,false,0,?,?,?,6,?);"),
                  {V::literal(cliente_), V::literal(hoje_), V::text(documento), valor(p.at(cValorPgto)),
                   V::amount(movimento_), V::integer(numero_), V::literal(hoje_), V::literal(agora_),
                   V::literal(vencimento(p.at(cVenc)))});
        }
        if (!cobrar(p))
            // The refusal stays for the whole recording; the other lines
            // are still charged.
            recusada_ = true;
        // The account is credited with what the line paid of the sale, not
        // with change handed back.
        if (contaCliente_ && evento != 2)
            linha(QStringLiteral("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,"
                                 "movimento,baixado,funcion,lctomanual,devolucao,venda,dt_lcto,hora,tipo_lancamento) "
                                 "values(?,?,?,'PAGAMENTO PARCIAL DA VENDA',?,0,?,0,?,false,1,false,0,?,?,?,8);"),
                  {V::literal(cliente_), V::literal(hoje_), V::amount(qtdeUltimoItem_), V::text(documento),
                   valor(p.at(cValorPgto)), V::amount(movimento_), V::integer(numero_), V::literal(hoje_),
                   V::literal(agora_)});
        // `valor` what the line paid of the sale, `vl_pgto` and `liquido` what
        // was handed over (change included), with the line's surcharge.
        linha(QStringLiteral("insert into cupom2(numero,dup,venc,valor,forma,evento,vl_pgto,tpIntegra,CNPJ,indPag,"
                             "tBand,liquido,cAut,NSU,E2E,acrescimo_p,acrescimo_v) "
                             "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"),
              {V::integer(numero_), V::text(doAdiantamento ? adiantamento : documento),
               V::literal(vencimento(p.at(cVenc))), valor(p.at(cValorPgto)), V::text(forma),
               inteiroOuNulo(p.at(cEvento)), valor(p.at(cLiquido)), inteiroOuNulo(p.at(cTpIntegra)),
               V::text(texto(p.at(cCnpj))), inteiroOuNulo(p.at(cIndPag)), inteiroOuNulo(p.at(cTBand)),
               valor(p.at(cLiquido)), V::text(texto(p.at(cCAut))), V::text(texto(p.at(cNsu))),
               V::text(texto(p.at(cE2E))), valor(p.at(cAcrescimoP)), valor(p.at(cAcrescimoV))});
    }
    // Change that no cash line absorbed (a card paid above the total, cash
    // equal to the change) still leaves the drawer.
    const Currency troco = pago_ - total_;
    if (troco > Currency()) {
        const MovimentoCaixaNoJornal caixa =
            LinhaMovimentoCaixa(s_, FormaDinheiro(dm().dbdados), 4, numero_, troco, movimento_);
        linhas_.add(caixa.forma, caixa.valores);
    }
}

void GravacaoVenda::imprimirComprovante()
{
    const PathSettings path(dm().dblocal);
    ServicosImpressao& impressao = servicosImpressao();
    const bool repetir = path.get(PathField::Nao_Fiscal_reimprimir_cupom);
    for (;;) {
        currentSound().beep();
        if (!MostraAlerta(QStringLiteral("Imprimir comprovante ?"), 1))
            return;
        switch (path.get(PathField::NFCE_danfce_modelo)) {
        case 0:
        case 2: {
            const int vias = path.get(PathField::COMPROVANTE_Vias);
            if (impressao.ImprimirComprovanteVenda)
                for (int i = 0; i < 1 + (vias > 0 ? vias : 0); ++i)
                    impressao.ImprimirComprovanteVenda(numero_);
            if (carne_) {
                const int carne =
                    path.isEmpty(PathField::Impressao_do_Carne) ? 2 : path.get(PathField::Impressao_do_Carne);
                bool imprime = carne == 0;
                if (carne == 1) {
                    currentSound().beep();
                    imprime = MostraAlerta(QStringLiteral("Imprimir o carnê de pagamento"), 1);
                }
                if (imprime && impressao.ImprimirCarne)
                    impressao.ImprimirCarne(numero_);
            }
            ImprimirTicketsVenda(numero_);
            const int romaneios = path.get(PathField::Romaneio_vias_impresso);
            if (impressao.ImprimirRomaneioEntrega)
                for (int i = 0; i < romaneios; ++i)
                    impressao.ImprimirRomaneioEntrega(numero_);
            break;
        }
        case 1:
            if (impressao.ImprimeCupomPedido)
                impressao.ImprimeCupomPedido(numero_, QString());
            break;
        default: break;
        }
        if (!repetir)
            return;
    }
}

bool GravacaoVenda::imprimeGuias()
{
    return PathSettings(dm().dblocal).get(PathField::imprimir_guia_producao_venda)
           && servicosImpressao().ImprimirGuiaProducaoVenda;
}

void GravacaoVenda::guiasProducao()
{
    if (!imprimeGuias())
        return;
    const TLista_Guia_Producao guias = servicosImpressao().ImprimirGuiaProducaoVenda(QString::number(numero_));
    if (!guias.isEmpty())
        ImprimeGuiasProducao(guias);
}

void GravacaoVenda::gravarJornal()
{
    const QString texto = linhas_.takePending();
    if (texto.isEmpty())
        return;
    // The journal's file starts empty: its first write makes it anew (as a
    // rule there is none of that name).
    if (jornalIniciado_) {
        GravaTextoTemp(texto, arquivo_);
    } else {
        IniciaTextoTemp(texto, arquivo_);
        jornalIniciado_ = true;
    }
}

// The sale's numbers: its movement, its own number and the receivable
// document of each payment line, taken in one transaction of the counters
// (one commit, not one per number). Each counter still hands out its next
// value, and a number taken for a sale that is not recorded is lost, as
// before. The commit does not wait for the disk: the journal's commit, which
// does, makes it last, and a power cut before that leaves the sale
// unrecorded, its numbers named only by its journal's file and its mark,
// whose sale number the next start keeps from being handed out again
// (ScriptJournal::reservarNumerosPendentes, RetomarVendaGravada).
void GravacaoVenda::numerar()
{
    Database& banco = dm().dbdados;
    UnsyncedCommits semEspera(banco);
    Transaction tx(banco);
    // One update and one read for the three counters.
    std::vector<Counters::Take> numeros{
        {"movimento", 1, {}}, {"CUPOM_Seq_Numero", 1, {}}, {"CAIXA_Seq_Numero", linhasPagamento_, {}}};
    Counters::take(banco, numeros);
    movimento_ = static_cast<double>(numeros[0].numbers.front());
    numero_ = static_cast<int>(numeros[1].numbers.front());
    documentos_.clear();
    for (const qint64 documento : numeros[2].numbers)
        documentos_ << DocumentoTitulo(static_cast<int>(documento), Clock::now());
    tx.commit();
}

// Takes the numbers and writes the whole journal, charging on the way; a
// fee line sold as an item is appended for this attempt only.
void GravacaoVenda::montarJornal(MarcasDasLinhas marcas, RowSet& pagamentosLidos)
{
    // The lines read before the recording started are those recorded unless
    // a step below changes them.
    bool lidas = !marcas.taxa && !marcas.impressoras;
    if (marcas.taxa)
        removerTaxaServicoItem();
    if (marcas.impressoras)
        NumerarTickets();
    lidas = valoresIniciais(lidas ? &marcas.linhas : nullptr);
    numerar();
    arquivo_ = JournalNames::cupom(numero_, Clock::now());
    if (contaCliente_)
        VencimentoCompraCliente(cliente_, vencimentoConta_);
    mostrarTitulo(QStringLiteral("GERANDO RECEITA..."));
    if (incluirTaxaServicoItem())
        lidas = false;

    const ConfignfSettings confignf(dm().dbdados);
    const int tipoTaxa = confignf.get(ConfignfField::tipo_taxa_servico);
    const Currency taxa = s_.Terminal_Taxa_de_Servicos && (tipoTaxa == 0 || tipoTaxa == 2) ? TaxaServico() : Currency();
    encargos_ = taxa + acrescimos_;
    frete_ = s_.Terminal_Tipo_de_Movimento == 3 ? Centavos(s_.Terminal_Vl_Frete) : Currency();
    const bool jaSomadas = lidas && !contaCliente_;
    itensVenda_ = jaSomadas ? std::move(marcas.linhas) : itensDaVenda(contaCliente_);
    // The totals of TotalBrutoVenda, TotalDescontosVenda and TotalLiquidoVenda
    // from the lines already read (the line's number is the table's row key,
    // the order those read them in), summed once.
    TotaisDasLinhas totais = totaisLidos_;
    if (!jaSomadas) {
        totais = TotaisDasLinhas();
        for (const Row& r : itensVenda_.rows)
            totais.somar(r.value(coluna_item::total_bruto), r.value(coluna_item::total_liquido));
    }
    // The lines' sums are in cents already (each line put in cents once).
    produtos_ = totais.bruto;
    descontos_ = totais.descontos;
    // What the payment screen charged: the lines' net values in cents
    // summed, so that the products less the discounts are the total; the
    // charges may hold fractions of a cent, so the total is put in cents
    // once, here.
    total_ = EmCentavos(totais.liquido - arredondamento_ + encargos_ + frete_);

    cabecalho();
    itens();
    complementos();
    pagamentos(pagamentosLidos);
    gravarJornal();
}

// Nothing of the sale reached the database: the sale stays on the screen
// with its payment lines.
void GravacaoVenda::naoGravada(const std::exception& e)
{
    removerTaxaServicoItem();
    currentSound().beep();
    MostraAlerta2(QStringLiteral("A venda não foi gravada !"),
                  QStringLiteral("Nada foi alterado no banco de dados; a venda continua na tela."),
                  QStringList{QString::fromUtf8(e.what())}, 0);
}

bool GravacaoVenda::executar()
{
    if (s_.tela)
        s_.tela->KeepText(kTitulo);
    struct Titulo {
        TerminalState& s;
        ~Titulo()
        {
            if (s.tela)
                s.tela->RestoreText(kTitulo);
        }
    } titulo{s_};

    // A sale recorded earlier whose after-sale steps did not finish is
    // taken up first; it never goes through the journal again.
    if (RetomarVendaGravada() != RetomadaVenda::Nenhuma)
        return false;
    // Items paid, deleted or transferred elsewhere since they were loaded,
    // or an order's advance reversed or used meanwhile: nothing is charged
    // or written.
    MarcasDasLinhas marcas = marcasDasLinhas();
    if (!inativos(marcas.carregadas).isEmpty()) {
        currentSound().beep();
        MostraAlerta(kItensAlterados, 0);
        return false;
    }
    // The payment lines are read once for the whole recording: no step
    // until the journal's transaction adds one or writes its document.
    RowSet pagamentosLidos = dm().dblocal.Select(kLinhasPagamento);
    const QList<PagamentoComDocumento> documentos = comDocumentos(pagamentosLidos);
    if (const QStringList adiantamentos = AdiantamentosIndisponiveis(documentos); !adiantamentos.isEmpty()) {
        currentSound().beep();
        MostraAlerta2(kAdiantamentosAlterados, QString(), adiantamentos, 0);
        return false;
    }
    try {
        montarJornal(std::move(marcas), pagamentosLidos);
    } catch (const std::exception& e) {
        // The lines written so far stay in temp, as each was written.
        try {
            gravarJornal();
        } catch (const std::exception&) {
            // The error the operator sees is the first one.
        }
        naoGravada(e);
        return false;
    }
    // The approvals written on the payment lines are shown; with none, the
    // lines are as the screen read them (whatever else writes them reads
    // them again).
    if (aprovacoes_)
        tblvenda1().Refresh();
    if (recusada_) {
        removerTaxaServicoItem();
        MostraAlerta(QStringLiteral("Transação (TEF ou PIX)  não aprovada, operação cancelada."), 0);
        return false;
    }

    const MarcaVenda marca{numero_, nfceReservada_, fiscal_, total_};
    // The lines as read for the journal: the fee line it may have added is
    // loaded from no record.
    const LinhasCarregadas carregadas = linhasCarregadas(itensVenda_, coluna_item::PRE_Numero, coluna_item::PRE_Item);
    try {
        marcarVenda(marca, false);
        etapa("marcada");
        // The loaded records' keys are held until the sale is in, so that
        // two workstations never pay one item: the second one finds it paid.
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        // Right after the commit, before the journal's file goes.
        banco.RunAfterCommit([] { etapa("confirmada"); });
        QList<qint64> registros = registrosCarregados(carregadas);
        if (s_.pedido_geral_sistema.carregada && !registros.contains(s_.pedido_geral_sistema.numero))
            registros << s_.pedido_geral_sistema.numero;
        TravaRegistrosPre(banco, registros);
        if (!inativos(carregadas).isEmpty())
            throw EDatabaseError(kItensAlterados);
        if (adiantamentos_ && !AdiantamentosIndisponiveis(documentos).isEmpty())
            throw EDatabaseError(kAdiantamentosAlterados);
        marcarVendaNoBanco(banco, marca);
        if (!ExecutaScriptTransacao(arquivo_, linhas_)) {
            desmarcarVenda();
            return false;
        }
        tx.commit();
    } catch (const std::exception& e) {
        // Everything of the journal was rolled back and the file stays in
        // temp.
        esquecerSeAusente(numero_);
        naoGravada(e);
        return false;
    }
    etapa("gravada");
    const auto impressos = [this] {
        if (fiscal_) {
            ImprimirTicketsVenda(numero_);
        } else if (imprimir_) {
            imprimirComprovante();
        }
        guiasProducao();
    };
    concluirVendaGravada(marca,
                         QStringLiteral("FINALIZADA A VENDA NRo ") + QString::number(numero_) + QStringLiteral(" R$ ")
                             + comoNaTabela(total_),
                         fiscal_ || imprimir_ || imprimeGuias() ? std::function<void()>(impressos)
                                                                : std::function<void()>(),
                         !carregadas.empty(), prometida_);

    if (s_.tela) {
        s_.tela->StopScale();
        s_.tela->ShowText(QStringLiteral("aviso"), QStringLiteral("* * *"), TextColor::Navy);
    }
    s_.Terminal_Consultar_item = false;
    s_.limpar_campos = true;
    s_.Venda_Endereco_entrega = 0;
    s_.Terminal_Vl_Frete = 0;
    if (Tfrmprinc* f = frmprinc())
        f->timerTimer();
    tabServices().LimparComandaCarregada();
    tabServices().LimparPreVendaCarregada();
    tabServices().LimparPedidoCarregado();
    saleScreens().WarnCashLimit();
    return true;
}

} // namespace

QString DocumentoContaReceber()
{
    const QDateTime agora = Clock::now();
    return DocumentoTitulo(ProximoCaixa(), agora);
}

QString CnpjAdquirente(const QString& adquirente)
{
    for (const char* coluna : {"descricao", "rede_2"}) {
        const QVariant cnpj = dm().dbdados.SelectValue(
            QStringLiteral("select cnpj from adquirentes where %1=?").arg(QLatin1String(coluna)), {adquirente});
        if (!cnpj.isNull() && !cnpj.toString().isEmpty())
            return cnpj.toString();
    }
    return {};
}

int CodigoBandeira(const QString& bandeira)
{
    static const std::array<const char*, 9> marcas = {
        "VISA", "MASTERCARD", "AMERICANEXPRESS", "SOROCRED", "DINERSCLUB", "ELO", "HIPERCARD", "AURA", "CABAL"};
    for (size_t i = 0; i < marcas.size(); ++i)
        if (bandeira == QLatin1String(marcas[i]))
            return static_cast<int>(i);
    return 9;
}

qint64 ChaveItemVenda(int numero, int posicao)
{
    return (QString::number(numero) + QString::number(posicao)).toLongLong();
}

bool GravarVenda(bool imprimir) { return GravacaoVenda(imprimir).executar(); }

RetomadaVenda RetomarVendaGravada()
{
    std::optional<MarcaVenda> marca;
    try {
        const MarcaLocal local = marcaLocal();
        marca = local.marca;
        if (!marca) {
            if (copiaJaVista())
                return RetomadaVenda::Nenhuma;
            try {
                marca = marcaNoBanco(local.concluida);
            } catch (const std::exception&) {
                // Out of reach, the database records nothing either: the
                // next finishing or start asks again.
                return RetomadaVenda::Nenhuma;
            }
            if (marca)
                marcarVenda(*marca);
            // From here the local mark speaks for the copy's sale.
            lembrarCopiaVista();
            if (!marca)
                return RetomadaVenda::Nenhuma;
        } else if (!vendaNoBanco(marca->numero)) {
            // The journal never committed (or the sale was deleted again):
            // the sale on the screen is still to be recorded, under another
            // number (a power cut may have undone the counters' commit).
            Counters::atLeast(dm().dbdados, "CUPOM_Seq_Numero", marca->numero);
            removerTaxaServicoItem();
            desmarcarVenda();
            tblvenda().Refresh();
            return RetomadaVenda::Nenhuma;
        }
    } catch (const std::exception& e) {
        reportarVendaPendente(marca ? marca->numero : 0, e);
        return RetomadaVenda::Pendente;
    }
    return concluirVendaGravada(*marca, QStringLiteral("RETOMADA DA VENDA NRo ") + QString::number(marca->numero), {})
                   == Desfecho::Pendente
               ? RetomadaVenda::Pendente
               : RetomadaVenda::Concluida;
}

void DefinirObservadorEtapasGravacao(ObservadorEtapasGravacao o) { observador() = std::move(o); }

QStringList ItensCarregadosInativos() { return inativos(linhasCarregadas()); }

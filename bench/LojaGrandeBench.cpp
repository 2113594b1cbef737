// The back office of a shop of a real size (bench/LojaGrande.h: a year of
// 1,000,000 sales, 100,000 products, 200,000 clients, 50,000 purchases,
// 100,000 NF-e), each path beside the bare SQL that gives the same rows in
// the same order, the two taking turns (bench/SideBySide.h: medians and
// their ratio), on SQLite and, with QV_PG_HOST/PORT/USER naming a server, on
// PostgreSQL (QV_LOJA_PARTE=10 makes a tenth of that shop, kept apart). A
// ratio held to a bound has it printed beside it ("bound", "within_bound"):
//   ProdutoPelaBarra   a back-office screen's first product lookup
//                      (LocalizaProdutoPelaBarra with `tblprod` closed: the
//                      product's rows and its tax rows) beside the bare
//                      selects of the product's row by its barcode and of its
//                      tax rows (bound 2)
//   MemoriaDoProduto   what that first lookup adds to the resident memory
//                      (rss_growth_mb; "bound_mb" 10)
//   ClientePorCodigo   LocalizaCliente (the client's row on `tblcli`, as
//                      the counter and the ledgers ask for it) beside a bare
//                      select of the client's row by its key
//   MemoriaDoCliente   what the first LocalizaCliente of a session adds to
//                      the resident memory (rss_growth_mb)
//   FichaDoCliente     the client's ledger opening on its client (the window
//                      made before) beside the bare selects of the client's
//                      row and of its ledger lines
//   PosicaoEstoque     the stock position of the whole catalogue (its local
//                      table written) beside one bare statement giving each
//                      product's last count and its purchases and fiscal
//                      exits after it (rss_peak_mb: the most resident memory
//                      the report held)
//   ProdutosVendidos   the products sold in the year (ProcessarProdutos:
//                      the work table written, the summaries by group,
//                      seller, shift, sale type and package) beside the bare
//                      statements of the same rows in the same order: the sums
//                      per product with its row, per seller, per shift, per
//                      sale type and per package (rss_peak_mb as above;
//                      bound 2)
//   CurvaABC           the year's sales statistics (ProcessarCurvaABC: each
//                      product's sums, its class on the curve, the local
//                      table written) beside the bare select of the same sums
//                      per product with its row (rss_peak_mb as above; bound
//                      2 on PostgreSQL)
//   GerenciadorNFe     the NF-e manager listing the year (the manager made
//                      before) beside the bare selects of the first 100 notes
//                      in the list's order (the part its grid holds), of the
//                      first one's items, of the year's totals in cents and of
//                      the items not charged (rss_peak_mb as above; bound 2)
#include "bench/ConsultaCrua.h"
#include "bench/LojaGrande.h"
#include "bench/MemoriaDaPrimeiraBusca.h"
#include "bench/MemoriaResidente.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "cash/CurvaABC.h"
#include "cash/PosicaoEstoque.h"
#include "clients/ui/uconvenio.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/ProcessMemory.h"
#include "core/udm.h"
#include "cash/ProdutosPeriodo.h"
#include "nfe55/ui/ugerenciador.h"

#include <QLineEdit>

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<qvbench::LojaGrande> g_loja;

void fim() { g_loja.reset(); }

// The shop on that engine (the one made before when it is on it).
qvbench::LojaGrande* loja(benchmark::State& state, bool postgres)
{
    if (postgres && qEnvironmentVariableIsEmpty("QV_PG_HOST")) {
        state.SkipWithError("QV_PG_HOST not set: no PostgreSQL server");
        return nullptr;
    }
    if (!g_loja || g_loja->postgres != postgres) {
        fim();
        g_loja = std::make_unique<qvbench::LojaGrande>(postgres, qvbench::TamanhoPedido());
    }
    return g_loja.get();
}

// Clients spread over the registry, different on every call.
int cliente(const qvbench::LojaGrande& l, int n)
{
    return static_cast<int>((static_cast<long long>(n) * 7919) % l.tamanho.clientes) + 1;
}

// One in ten clients has a ledger.
int clienteComFicha(const qvbench::LojaGrande& l, int n) { return 10 * (1 + (n * 7919) % (l.tamanho.clientes / 10)); }

const std::string kClientePorCodigo = "select * from cliente where codigo=?";

// Products spread over the catalogue, different on every call; never one of
// the deleted (one in fifty).
int produto(const qvbench::LojaGrande& l, int n)
{
    const int p = static_cast<int>((static_cast<long long>(n) * 7919) % l.tamanho.produtos) + 1;
    return p % 50 == 0 ? p - 1 : p;
}

QString barraDoProduto(int p) { return QString::number(7890000000000LL + p); }

void ProdutoPelaBarra(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    int n = 0, codigo = 0;
    qvbench::sideBySide(
        state, 2000,
        [&] {
            tblprod().Close();
            codigo = produto(*l, ++n);
        },
        [&] {
            if (!LocalizaProdutoPelaBarra(barraDoProduto(codigo)))
                state.SkipWithError("product not found");
        },
        [&] {
            cru.linhas("select * from produtos where barra=?", {barraDoProduto(codigo).toUtf8()});
            cru.linhas("select * from prod6 where codigo=?", {QByteArray::number(codigo)});
        });
    qvbench::reportBound(state, 2);
}

void MemoriaDoProduto(benchmark::State& state, bool postgres)
{
    if (qvbench::LojaGrande* l = loja(state, postgres))
        qvbench::MemoriaDaPrimeiraBusca(state, barraDoProduto(produto(*l, 7)));
}

void ClientePorCodigo(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    int n = 0, codigo = 0;
    qvbench::sideBySide(
        state, 2000, [&] { codigo = cliente(*l, ++n); },
        [&] {
            if (!LocalizaCliente(codigo) || tblcli().FieldByName(QStringLiteral("nome")).AsString().isEmpty())
                state.SkipWithError("client not found");
        },
        [&] { cru.linhas(kClientePorCodigo, {QByteArray::number(codigo)}); });
}

void MemoriaDoCliente(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    for ([[maybe_unused]] auto _ : state) {
        tblcli().Close();
        LiberaMemoria();
        const double antes = qvbench::residenteMb();
        const double segundos = qvbench::secondsOf([&] {
            if (!LocalizaCliente(cliente(*l, 7)))
                state.SkipWithError("client not found");
        });
        state.SetIterationTime(segundos);
        state.counters["rss_growth_mb"] = qvbench::residenteMb() - antes;
    }
}

void FichaDoCliente(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    int n = 0, codigo = 0;
    std::unique_ptr<Tfrmconvenio> ficha;
    qvbench::sideBySide(
        state, 100,
        [&] {
            codigo = clienteComFicha(*l, ++n);
            ficha = std::make_unique<Tfrmconvenio>();
            ficha->cliente = QString::number(codigo);
        },
        [&] { ficha->FormActivate(); },
        [&] {
            cru.linhas(kClientePorCodigo, {QByteArray::number(codigo)});
            cru.linhas("select nro,codigo,data,vencimento,dt_quitacao,qtde,descricao,documento,idconvenio,ref,debito,"
                       "credito,desconto,movimento,tipo_lancamento,baixado from ficha where codigo=? and data>=? and "
                       "data<=? order by data,nro",
                       {QByteArray::number(codigo), "2000-01-01", "2099-12-31"});
        });
    ficha.reset();
}

// Each product's last count (the row `r`) joined to the rows of `tabela`,
// in the form each engine runs best.
std::string ultimaContagem(bool postgres, const char* tabela)
{
    const std::string t = tabela;
    if (postgres)
        return "left join (select i.* from inventario i inner join (select codigo,max(numero) numero from inventario "
               "where tipo=0 group by codigo) u on u.numero=i.numero) r on r.codigo="
               + t + ".codigo";
    return "left join inventario r on r.numero=(select max(u.numero) from inventario u where u.codigo=" + t
           + ".codigo and u.tipo=0)";
}

// A movement after the count (`op` ">" strictly, ">=" at or after).
std::string depois(const std::string& d, const std::string& h, const char* op)
{
    return "(r.codigo is null or r.data is null or " + d + ">r.data or (" + d + "=r.data and " + h + op
           + "coalesce(r.hora,'00:00:01')))";
}

std::string posicaoCrua(bool postgres)
{
    return "select p.codigo,p.ref,p.descricao,p.un,p.barra,p.marca,p.custo,p.venda,p.apagado,r.data,r.hora,"
           "r.qtde_atual,p.qtde,c.q,c.v,c.d,s.q,s.v,s.d,e.q,e.v,e.d from produtos p "
           + ultimaContagem(postgres, "p")
           + " left join (select compra1.codigo,sum(compra1.qtde) q,sum(compra1.qtde*compra1.custo) v,"
             "max(compra1.data_entrada) d from compra1 "
           + ultimaContagem(postgres, "compra1") + " where "
           + depois("compra1.data_entrada", "compra1.hora_entrada", ">")
           + " group by compra1.codigo) c on c.codigo=p.codigo left join (select nfce1.codigo,sum(nfce1.qtde) q,"
             "sum(nfce1.valor_liquido_unitario*nfce1.qtde) v,max(nfce.nfce_data_emissao) d from nfce1 inner join nfce "
             "on nfce.numero=nfce1.numero "
           + ultimaContagem(postgres, "nfce1")
           + " where nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true and nfce.NFCE_Numero_Inutilizado<>true "
             "and not exists (select 1 from cupom where cupom.numero=nfce.NFCE_Numero_da_Venda and "
             "cupom.venda_estornada=true) and "
           + depois("nfce.nfce_data_emissao", "nfce.nfce_hora_emissao", ">=")
           + " group by nfce1.codigo) s on s.codigo=p.codigo left join (select nfe1.codigo,sum(case when nfe.tpNF=0 "
             "then nfe1.qtde else -nfe1.qtde end) q,sum(case when nfe.tpNF=0 then nfe1.valor*nfe1.qtde else "
             "-nfe1.valor*nfe1.qtde end) v,max(nfe.dEmi) d from nfe1 inner join nfe on nfe.numero=nfe1.numero "
           + ultimaContagem(postgres, "nfe1")
           + " where nfe.enviada=true and nfe.cancelada<>true and "
             "nfe.inutilizada<>true and "
           + depois("nfe.dEmi", "nfe.hEmi", ">=") + " group by nfe1.codigo) e on e.codigo=p.codigo order by p.codigo";
}

void PosicaoEstoque(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    const std::string sql = posicaoCrua(postgres);
    double pico = 0;
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            qvbench::zeraPico();
            const double antes = qvbench::residenteMb();
            if (ProcessarPosicaoEstoque(dm().dbdados, dm().dblocal) != l->tamanho.produtos)
                state.SkipWithError("not every product listed");
            pico = std::max(pico, qvbench::picoMb() - antes);
        },
        [&] {
            if (cru.linhas(sql) != l->tamanho.produtos)
                state.SkipWithError("not every product in the bare rows");
        });
    state.counters["rss_peak_mb"] = pico;
}

// The first line of a product, seller or shift in the sales' order, then the
// line's bar code.
std::string primeiraLinha(bool postgres)
{
    if (postgres)
        return "(lpad(cast(cupom1.numero as text),20,'0')||lpad(cast(cupom1.qv_id as text),20,'0')||"
               "coalesce(cupom1.barra,'')) collate \"C\"";
    return "printf('%020d%020d',cupom1.numero,cupom1.qv_id)||coalesce(cupom1.barra,'')";
}

// The year's item lines of sales not reversed, as the report reads them.
std::string linhasDoAno(bool postgres)
{
    return "(select cupom1.codigo,cupom1.codigo_func,coalesce(cupom.turno_numero,0) turno," + primeiraLinha(postgres)
           + " primeira,coalesce(cupom.nfce_numero,0)<>0 nfce,coalesce(cupom.NFe_numero,0)<>0 nfe,cupom1.qtde q,"
             "cupom1.qtde*cupom1.custo "
             "cu,cupom1.qtde*(cupom1.valor_bruto_unitario-cupom1.valor_arredondamento_unitario-"
             "cupom1.valor_bruto_unitario*cupom1.desconto_percentual/100.0) v from cupom1 inner join cupom on "
             "cupom.numero=cupom1.numero where "
           + (postgres ? "coalesce(cupom.venda_estornada,false)<>true" : "coalesce(cupom.venda_estornada,0)<>1")
           + " and cupom.data>=? and cupom.data<=?) l";
}

std::vector<std::string> produtosCrus(bool postgres)
{
    const std::string l = linhasDoAno(postgres);
    const std::string sim = postgres ? "true" : "1";
    const std::string nao = postgres ? "false" : "0";
    return {
        "select s.*,p.ref,p.barra,p.descricao,p.un,p.marca,p.linha,p.ncm,p.apagado,p.qtde from (select codigo,"
        "min(primeira) primeira,count(*) n,sum(q) q,sum(cu) cu,sum(v) v,sum(case when nfce="
            + sim + " then q else 0 end) qn,sum(case when nfce=" + sim + " then v else 0 end) vn,sum(case when nfe="
            + sim + " then q else 0 end) qe,sum(case when nfe=" + sim + " then v else 0 end) ve,sum(case when nfce="
            + nao + " and nfe=" + nao + " then q else 0 end) qo,sum(case when nfce=" + nao + " and nfe=" + nao
            + " then v else 0 end) vo from " + l
            + " where codigo is not null group by codigo) s left join produtos p on p.codigo=s.codigo order by "
              "s.primeira",
        "select s.*,u.nome,u.comissao from (select codigo_func,min(primeira) primeira,sum(v) v from " + l
            + " where codigo is not null and coalesce(codigo_func,0)<>0 group by codigo_func) s left join usuarios u "
              "on u.codigo=s.codigo_func order by s.primeira",
        "select s.*,p.data_abertura,p.hora_abertura,p.nome_do_computador from (select turno,min(primeira) primeira,"
        "sum(round("
            + std::string(postgres ? "cast(v as numeric)" : "v") + ",3)) v,count(*) n from " + l
            + " group by turno) s left join pdv p on p.numero=s.turno order by s.primeira",
        "select tipo_de_venda,sum(total),count(*) from cupom where "
            + std::string(postgres ? "coalesce(venda_estornada,false)<>true" : "coalesce(venda_estornada,0)<>1")
            + " and data>=? and data<=? group by tipo_de_venda order by tipo_de_venda",
        "select prod1.codigo_da_composicao,produtos.ref,produtos.descricao,produtos.un,sum(cupom1.qtde),"
        "sum(cupom1.qtde*cupom1.custo),sum(cupom1.qtde*(cupom1.valor_bruto_unitario-(cupom1.valor_bruto_unitario*"
        "(cupom1.desconto_percentual/100)))) from cupom1 inner join prod1 on prod1.codigo=cupom1.codigo inner join "
        "produtos on produtos.codigo=prod1.codigo_da_composicao inner join cupom on cupom.numero=cupom1.numero where "
            + std::string(postgres ? "coalesce(cupom.venda_estornada,false)<>true"
                                   : "coalesce(cupom.venda_estornada,0)<>1")
            + " and cupom.data>=? and cupom.data<=? group by prod1.codigo_da_composicao,produtos.ref,"
              "produtos.descricao,produtos.un order by prod1.codigo_da_composicao"};
}

void ProdutosVendidos(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    const std::vector<std::string> crus = produtosCrus(postgres);
    const QByteArray inicio = qvbench::InicioDoAno().toString(Qt::ISODate).toUtf8();
    const QByteArray fim = qvbench::FimDoAno().toString(Qt::ISODate).toUtf8();
    FiltroProdutos f;
    f.inicio = qvbench::InicioDoAno();
    f.fim = qvbench::FimDoAno();
    double pico = 0;
    int produtos = -1;
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            qvbench::zeraPico();
            const double antes = qvbench::residenteMb();
            if (ProcessarProdutos(dm().dbdados, dm().dblocal, f).linhas == 0)
                state.SkipWithError("no line read");
            pico = std::max(pico, qvbench::picoMb() - antes);
            produtos = dm().dblocal.SelectValue(QStringLiteral("select count(*) from movprod1")).toInt();
        },
        [&] {
            const int n = cru.linhas(crus[0], {inicio, fim});
            for (size_t i = 1; i < crus.size(); ++i)
                cru.linhas(crus[i], {inicio, fim});
            if (produtos >= 0 && n != produtos)
                state.SkipWithError("the bare sums list other products than the report");
        });
    state.counters["rss_peak_mb"] = pico;
    qvbench::reportBound(state, 2);
}

// Each product's quantity, net value (the sale's rounding shared out over its
// lines by their value) and cost in the year, with the product's row.
std::string curvaCrua(bool postgres)
{
    const std::string liquido =
        "cupom1.qtde*cupom1.valor_bruto_unitario*(1-coalesce(cupom1.desconto_percentual,0)/100)";
    const std::string rateio =
        "case when coalesce(cupom.arredondamento,0)=0 then 0 else coalesce(cupom.arredondamento*(" + liquido
        + ")/nullif((select sum(outra.qtde*outra.valor_bruto_unitario*(1-coalesce(outra.desconto_percentual,0)/100)) "
          "from cupom1 outra where outra.numero=cupom1.numero),0),0) end";
    return "select cupom1.codigo,sum(cupom1.qtde),sum((" + liquido + ")-" + rateio
           + "),sum(cupom1.qtde*cupom1.custo),produtos.ref,produtos.descricao,produtos.un,produtos.barra,produtos.ncm,"
             "produtos.cest,produtos.marca,produtos.qtde,produtos.apagado from cupom1 inner join produtos on "
             "produtos.codigo=cupom1.codigo inner join cupom on cupom.numero=cupom1.numero where cupom.data>=? and "
             "cupom.data<=? and cupom.venda_estornada<>"
           + std::string(postgres ? "true" : "1")
           + " group by cupom1.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,produtos.ncm,"
             "produtos.cest,produtos.marca,produtos.qtde,produtos.apagado order by cupom1.codigo";
}

void CurvaABCDoAno(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    const std::string sql = curvaCrua(postgres);
    const QByteArray inicio = qvbench::InicioDoAno().toString(Qt::ISODate).toUtf8();
    const QByteArray fim = qvbench::FimDoAno().toString(Qt::ISODate).toUtf8();
    FiltroCurvaABC f;
    f.inicio = qvbench::InicioDoAno();
    f.fim = qvbench::FimDoAno();
    f.hoje = f.fim;
    double pico = 0;
    int produtos = -1;
    qvbench::sideBySide(
        state, 3, [] {},
        [&] {
            qvbench::zeraPico();
            const double antes = qvbench::residenteMb();
            produtos = ProcessarCurvaABC(dm().dbdados, dm().dblocal, f).produtos;
            pico = std::max(pico, qvbench::picoMb() - antes);
        },
        [&] {
            if (cru.linhas(sql, {inicio, fim}) != produtos && produtos >= 0)
                state.SkipWithError("the bare sums list other products than the curve");
        });
    state.counters["rss_peak_mb"] = pico;
    if (postgres)
        qvbench::reportBound(state, 2);
}

void GerenciadorNFe(benchmark::State& state, bool postgres)
{
    qvbench::LojaGrande* l = loja(state, postgres);
    if (!l)
        return;
    qvbench::ConsultaCrua cru(*l);
    const QByteArray inicio = qvbench::InicioDoAno().toString(Qt::ISODate).toUtf8();
    const QByteArray fim = qvbench::FimDoAno().toString(Qt::ISODate).toUtf8();
    auto gerenciador = std::make_unique<Tfrmgerenciador>();
    gerenciador->edtdti->setText(qvbench::InicioDoAno().toString(QStringLiteral("dd/MM/yyyy")));
    gerenciador->edtdtf->setText(qvbench::FimDoAno().toString(QStringLiteral("dd/MM/yyyy")));
    double pico = 0;
    int notasNaGrade = -1;
    qvbench::sideBySide(
        state, 5, [] {},
        [&] {
            qvbench::zeraPico();
            const double antes = qvbench::residenteMb();
            gerenciador->btaplicarClick();
            pico = std::max(pico, qvbench::picoMb() - antes);
            if (notasNaGrade >= 0 && gerenciador->tblnfe().RecordCount() != notasNaGrade)
                state.SkipWithError("the manager holds other notes than the bare select");
        },
        [&] {
            notasNaGrade =
                cru.linhas("select * from nfe where dEmi>=? and dEmi<=? order by dEmi nulls first,numero limit 100",
                           {inicio, fim});
            cru.linhas("select * from nfe1 where numero=?", {"1"});
            cru.linhas("select coalesce(sum(round(Total_ICMSTot_vProd*100)),0),"
                       "coalesce(sum(round(Total_ICMSTot_vOutro*100)),0),"
                       "coalesce(sum(round(Total_ICMSTot_vFrete*100)),0),"
                       "coalesce(sum(round(Total_ICMSTot_vNF*100)),0) from nfe where dEmi>=? and dEmi<=?",
                       {inicio, fim});
            cru.linhas("select coalesce(sum(TOTAL_Vl_Prod),0) from nfe1 where naocobrar=true and numero in (select "
                       "numero from nfe where dEmi>=? and dEmi<=?)",
                       {inicio, fim});
        });
    gerenciador.reset();
    state.counters["rss_peak_mb"] = pico;
    qvbench::reportBound(state, 2);
}

void registra(const char* nome, void (*f)(benchmark::State&, bool), bool postgres, benchmark::TimeUnit unidade)
{
    benchmark::RegisterBenchmark((std::string(nome) + (postgres ? "/PostgreSQL" : "/SQLite")).c_str(),
                                 [f, postgres](benchmark::State& s) { f(s, postgres); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(unidade);
}

} // namespace

int main(int argc, char** argv)
{
    // Every case on one engine, then on the other: one shop at a time.
    for (const bool postgres : {false, true}) {
        registra("MemoriaDoProduto", MemoriaDoProduto, postgres, benchmark::kMillisecond);
        registra("ProdutoPelaBarra", ProdutoPelaBarra, postgres, benchmark::kMicrosecond);
        registra("ClientePorCodigo", ClientePorCodigo, postgres, benchmark::kMicrosecond);
        registra("MemoriaDoCliente", MemoriaDoCliente, postgres, benchmark::kMillisecond);
        registra("FichaDoCliente", FichaDoCliente, postgres, benchmark::kMillisecond);
        registra("PosicaoEstoque", PosicaoEstoque, postgres, benchmark::kSecond);
        registra("ProdutosVendidos", ProdutosVendidos, postgres, benchmark::kSecond);
        registra("CurvaABC", CurvaABCDoAno, postgres, benchmark::kSecond);
        registra("GerenciadorNFe", GerenciadorNFe, postgres, benchmark::kMillisecond);
    }
    return runQtBenchmarks<QApplication>(argc, argv, fim);
}

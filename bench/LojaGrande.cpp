/*
 * Builds a shop database holding a year of made-up trade and keeps it as a model, so that later
 * runs start from a copy instead of filling it again. The constructor of LojaGrande asks `modelo`
 * for a file or database name, and the base class copies what that name stands for. When no model
 * of that size exists, `fazerModelo` lays down the schema and PreencherLojaGrande fills it table
 * by table with set-based inserts that the class Sql words for SQLite or PostgreSQL. The rows come
 * from arithmetic on row numbers, not from chance, so one size gives the same shop again. The
 * tables are filled in a fixed order, because later ones select from earlier ones.
 */
#include "bench/LojaGrande.h"

#include "core/SchemaManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace qvbench {

namespace {

// Bumped whenever what PreencherLojaGrande makes changes: the kept models of
// the old one are no longer used.
constexpr int kGeracao = 1;

// `sql` with each {name} replaced by its text (SQL is full of % signs,
// which QString::arg would take for its own).
QString texto(const QString& sql, std::initializer_list<std::pair<const char*, QString>> partes)
{
    // The parts are replaced one after the other, at each place their name stands. A part's own
    // text is searched for the names that come after it in the list, so pass parts whose braces
    // are already resolved. A name left out of the list stays in the SQL as {name} and the
    // statement fails when run.
    QString t = sql;
    for (const auto& [nome, parte] : partes)
        t.replace(QLatin1Char('{') + QLatin1String(nome) + QLatin1Char('}'), parte);
    return t;
}

// The statements in the engine's own SQL (run as they are, not through the
// program's dialect).
class Sql {
public:
    // The engine is asked once here; each helper below then picks its wording by `pg_`.
    explicit Sql(Database& banco) : banco_(banco), pg_(banco.dialect().isPostgres()) {}

    // A derived table `s` with the column `i`, 1 to n.
    QString serie(qint64 n) const
    {
        // The recursive form gives its first row before it tests i<n, so n has to be at least 1.
        // On PostgreSQL the cast makes `i` a bigint, which lets products such as i*7919 pass 32
        // bits.
        return texto(pg_ ? QStringLiteral("(select generate_series(1,{n}::bigint) i) s")
                         : QStringLiteral("(with recursive t(i) as (select 1 union all select i+1 from t where i<{n}) "
                                          "select i from t) s"),
                     {{"n", QString::number(n)}});
    }
    // A derived table `j` with the column `j`, 1 to n (small n).
    static QString ate(int n)
    {
        // One select per row: n = 2 gives (select 1 j union all select 2 j) j. This needs n of at
        // least 1, and SQLite limits how many selects one union may chain, hence the small n.
        QStringList linhas;
        for (int j = 1; j <= n; ++j)
            linhas << QStringLiteral("select ") + QString::number(j) + QStringLiteral(" j");
        return u'(' + linhas.join(QStringLiteral(" union all ")) + QStringLiteral(") j");
    }
    // The day of the year `dia` (0 is January 1st).
    QString dia(const QString& dia) const
    {
        // 2024 is a leap year, so the days run from 0 to 365; 182 is July 1st. PostgreSQL adds
        // only an int to a date, and the expression may be a bigint, so it is cast. The
        // parentheses around {d} matter on SQLite, where || binds tighter than arithmetic.
        return texto(pg_ ? QStringLiteral("(date '2024-01-01'+({d})::int)")
                         : QStringLiteral("date('2024-01-01','+'||({d})||' days')"),
                     {{"d", dia}});
    }
    // The time of day `segundos` after midnight, as the program writes it.
    QString hora(const QString& segundos) const
    {
        // 25200 gives 07:00:00, on SQLite as the text 07:00:00.000. Keep the seconds below 86400:
        // past midnight both forms wrap round to the start of the day.
        return texto(pg_ ? QStringLiteral("(time '00:00:00'+({s})*interval '1 second')")
                         : QStringLiteral("(time({s},'unixepoch')||'.000')"),
                     {{"s", segundos}});
    }
    // The whole number in `n` figures, zeros in front.
    QString zeros(const QString& numero, int n) const
    {
        // 42 in 9 figures is 000000042. The number has to fit in `n` figures: lpad cuts a longer
        // one, while printf lets it grow, and the two engines would then hold different values.
        return texto(pg_ ? QStringLiteral("lpad(({x})::text,{n},'0')") : QStringLiteral("printf('%0{n}d',{x})"),
                     {{"x", numero}, {"n", QString::number(n)}});
    }
    bool pg() const { return pg_; }

    // Runs on the bare Qt connection. A failure throws with the driver's message and the whole
    // statement, which ends the filling at that table.
    void exec(const QString& sql) const
    {
        QSqlQuery q(banco_.connection());
        if (!q.exec(sql))
            throw std::runtime_error((q.lastError().text() + QStringLiteral("\n") + sql).toStdString());
    }
    // One table's rows in a transaction of their own.
    void tabela(const char* nome, const QString& sql) const
    {
        // `nome` only labels the time printed. When the insert throws, COMMIT is not reached, so
        // the table's rows are not committed.
        QElapsedTimer t;
        t.start();
        exec(QStringLiteral("BEGIN"));
        exec(sql);
        exec(QStringLiteral("COMMIT"));
        std::fprintf(stderr, "  %s: %.1f s\n", nome, static_cast<double>(t.elapsed()) / 1000);
    }

private:
    Database& banco_;
    bool pg_;
};

// The sale price of product `p` in cents, and its cost (60 %).
QString precoCentavos(const QString& p) { return texto(QStringLiteral("(199+(({p})%97)*100)"), {{"p", p}}); }
// Dividing by 100.0 and not 100 keeps the cents, since two whole numbers would divide to a whole
// number. Product 1 costs 199+100 = 299 cents, so 2.99; prices run from 1.99 to 97.99.
QString preco(const QString& p) { return u'(' + precoCentavos(p) + QStringLiteral("/100.0)"); }
// Cents times 6/1000 is 60 % of the price in reais: 299 gives 1.794.
QString custo(const QString& p) { return u'(' + precoCentavos(p) + QStringLiteral("*6/1000.0)"); }
// Thirteen figures, product 1 being 7890000000001; the last one is not a computed check digit. The
// product, sale, purchase and NF-e lines use this same expression, so their barcodes agree without
// a join.
QString barra(const QString& p) { return QStringLiteral("cast(7890000000000+(") + p + QStringLiteral(") as text)"); }

// A derived table with the words numbered from 0 in `k`. The products join it on k = 0 to 23 with
// inner joins, so fewer than 24 words would drop products, and words past the 24th would go
// unused. The words are quoted as they stand and may hold no apostrophe.
QString palavras()
{
    QStringList linhas;
    int k = 0;
    for (const char* p : kPalavrasDosProdutos)
        linhas << QStringLiteral("select ") + QString::number(k++) + QStringLiteral(" k,'") + QLatin1String(p)
                      + QStringLiteral("' w");
    return u'(' + linhas.join(QStringLiteral(" union all ")) + u')';
}

// The name carries all that decides the content: schema version, generation and the five sizes. A
// change in one of them leads to another model, and the old one stays where it is. The fixed
// letters are lower case because PostgreSQL folds unquoted names, while the lookup in pg_database
// compares them exactly.
QString nomeDoModelo(const TamanhoDaLoja& t)
{
    return QStringLiteral("qvbench_loja_e%1_g%2_%3_%4_%5_%6_%7")
        .arg(SchemaManifest::kVersion)
        .arg(kGeracao)
        .arg(t.produtos)
        .arg(t.clientes)
        .arg(t.vendas)
        .arg(t.compras)
        .arg(t.notas);
}

// Expects an open, empty database. The schema comes first, since the filling only inserts into
// tables that are already there.
void fazerModelo(Database& banco, const TamanhoDaLoja& t)
{
    std::fprintf(stderr, "making the shop of a year (%d sales) on %s, kept for the next runs:\n", t.vendas,
                 banco.dialect().isPostgres() ? "PostgreSQL" : "SQLite");
    QElapsedTimer relogio;
    relogio.start();
    SchemaManager::createOrUpgrade(banco, SchemaDatabase::Banco);
    PreencherLojaGrande(banco, t);
    std::fprintf(stderr, "  the whole shop: %.1f s\n", static_cast<double>(relogio.elapsed()) / 1000);
}

// The kept model of this size (made now when there is none): its file or
// its database's name.
QString modelo(bool postgres, const TamanhoDaLoja& t)
{
    const QString nome = nomeDoModelo(t);
    if (postgres) {
        // Connected to the server's `postgres` database, because a database cannot be renamed or
        // dropped by a session that is inside it.
        const DatabaseParams admin =
            DatabaseParams::postgres(qEnvironmentVariable("QV_PG_HOST"), qEnvironmentVariableIntValue("QV_PG_PORT"),
                                     qEnvironmentVariable("QV_PG_USER", QStringLiteral("postgres")),
                                     qEnvironmentVariable("QV_PG_PASSWORD"), QStringLiteral("postgres"));
        Database a(QStringLiteral("postgres"));
        a.Open(admin);
        // An existing model is taken by its name alone; its content is not looked at. That is why
        // a change to the filling needs a new kGeracao.
        if (!a.SelectValue(QStringLiteral("select 1 from pg_database where datname=?"), {nome}).isNull())
            return nome;
        // Made under another name and renamed once whole: a run stopped
        // half-way leaves no model behind.
        const QString parcial = nome + QStringLiteral("_parcial");
        // Clears what a run stopped half-way may have left under the partial name, which would
        // make the CREATE fail.
        a.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(parcial));
        a.Exec(QStringLiteral("CREATE DATABASE %1").arg(parcial));
        {
            // The block ends this connection before the rename: PostgreSQL refuses to rename a
            // database, or to use it as a template, while someone is connected to it.
            DatabaseParams p = admin;
            p.database = parcial;
            Database b(QStringLiteral("qvbench_modelo"));
            b.Open(p);
            fazerModelo(b, t);
            b.Close();
        }
        a.Exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(parcial, nome));
        return nome;
    }
    // Without QV_BENCH_CACHE the models lie in a folder beside the executable, so a
    // QCoreApplication must exist by now for its path to be known.
    const QString pasta = qEnvironmentVariable(
        "QV_BENCH_CACHE", QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("loja-grande")));
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".db"));
    if (QFile::exists(arquivo))
        return arquivo;
    const QString parcial = arquivo + QStringLiteral(".parcial");
    // The -wal and -shm files go as well: SQLite could take a leftover log for part of the new
    // database of the same name.
    for (const QString& resto : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(parcial + resto);
    {
        Database b(QStringLiteral("qvbench_modelo"));
        b.Open(DatabaseParams::sqlite(parcial));
        fazerModelo(b, t);
        // Closed before the rename, so that in WAL mode the last connection can fold the log into
        // the main file; only that one file is renamed here and copied for each shop.
        b.Close();
    }
    // QFile::rename does not overwrite, so this also throws when another run has put the same
    // model in place meanwhile.
    if (!QFile::rename(parcial, arquivo))
        throw std::runtime_error("cannot keep the shop's model");
    return arquivo;
}

} // namespace

// The default sizes, cut down by QV_LOJA_PARTE: 10 asks for a tenth of each. The divisor should
// leave each size at 1 or more, and the clients at 2 or more, because the filling takes remainders
// by these figures.
TamanhoDaLoja TamanhoPedido()
{
    TamanhoDaLoja t;
    // An unset variable, or one that is no number, reads as 0; the lower limit of 1 turns that
    // into the full size and keeps the division below valid.
    const int parte = std::max(1, qEnvironmentVariableIntValue("QV_LOJA_PARTE"));
    for (int* n : {&t.produtos, &t.clientes, &t.vendas, &t.compras, &t.notas})
        *n /= parte;
    return t;
}

// `modelo` runs before the base class is built, so a first run spends its filling time here,
// before the shop's own folder exists. The shop works on a copy; the base class drops or removes
// that copy at the end, and the model stays.
LojaGrande::LojaGrande(bool naPostgres, const TamanhoDaLoja& t)
    : LojaDeBancada(naPostgres, QStringLiteral("qvbench_loja"), modelo(naPostgres, t)), tamanho(t)
{}

// Expects empty tables, since the keys count from 1. Details come before their headers where the
// header sums them: cupom1 before cupom, compra1 before compra, nfe1 before nfe. The inventory and
// the NFC-e lines read produtos, and the ledgers read cliente. Keep that order when adding a
// table, and raise kGeracao when the rows change.
void PreencherLojaGrande(Database& banco, const TamanhoDaLoja& t)
{
    const Sql s(banco);
    const auto n = [](qint64 v) { return QString::number(v); };
    const QString P = n(t.produtos), C = n(t.clientes), V = n(t.vendas), CP = n(t.compras), N = n(t.notas);
    // One product in fifty, from 1 to 2000 of them: 10000 products give 200. The sale lines turn a
    // pick m into code 1+50*m, here 1, 51, up to 9951. These codes are never multiples of 50,
    // which are the products marked as deleted.
    const QString populares = n(std::max(1, std::min(2000, t.produtos / 50)));
    // One client in a hundred is marked as a supplier, at codes 100, 200 and so on. The purchases
    // take 100*(1+numero%{fornecedores}), so with 5000 clients the codes stay within 100 to 5000.
    const QString fornecedores = n(std::max(1, t.clientes / 100));

    // Forty sellers, matching the 1+n%40 that the sales and their lines use as the seller's code.
    s.tabela("usuarios", texto("insert into usuarios (codigo,nome,usuario,comissao) select i,'VENDEDOR '||i,'V'||i,2 "
                               "from {serie}",
                               {{"serie", s.serie(40)}}));
    // Product 25 takes word 1 twice (25%24 and 25/24). The pairs of words repeat after 576
    // products, but the number between them keeps each description distinct.
    s.tabela(
        "produtos",
        texto("insert into produtos (codigo,barra,ref,descricao,un,custo,venda,linha,marca,qtde,apagado,ncm,origem) "
              "select i,{barra},'R'||i,w1.w||' '||i||' '||w2.w,'UN',{custo},{preco},'GRUPO '||(i%50),"
              "'MARCA '||(i%200),100+i%37,i%50=0,'19053100',0 from {serie} inner join {palavras} w1 on "
              "w1.k=i%24 inner join {palavras} w2 on w2.k=(i/24)%24",
              {{"barra", barra("i")},
               {"custo", custo("i")},
               {"preco", preco("i")},
               {"serie", s.serie(t.produtos)},
               {"palavras", palavras()}}));
    // Client 1 is the unnamed consumer that sales without a client point to. The document is the
    // code times 7919 in eleven figures, then dotted: client 1 gives 00000007919 and so
    // 000.000.079-19. The check digits are not computed.
    s.tabela(
        "cliente",
        texto("insert into cliente (codigo,id,nome,endereco,numero,bairro,cep,cidade,uf,fone,email,cnpj,ie,fantasia,"
              "datacadastro,limite_de_credito,vl_frete,cliente,fornecedor,dados) select i,{id},case when i=1 then "
              "'CONSUMIDOR' else 'CLIENTE '||i end,'RUA '||(i%500),cast(1+i%2000 as text),'BAIRRO '||(i%80),"
              "{cep},'SAO PAULO','SP','119'||{fone},'cliente'||i||'@exemplo.com.br',substr({cpf},1,3)||'.'||"
              "substr({cpf},4,3)||'.'||substr({cpf},7,3)||'-'||substr({cpf},10,2),'','',{dia},500,0,true,"
              "i%100=0,'CLIENTE '||i||' RUA '||(i%500)||' SAO PAULO SP' from {serie}",
              {{"id", s.zeros("i", 13)},
               {"cep", s.zeros("i%99999", 8)},
               {"fone", s.zeros("i", 8)},
               {"cpf", s.zeros("i*7919", 11)},
               {"dia", s.dia("i%366")},
               {"serie", s.serie(t.clientes)}}));
    // Every product but one in ten counted on the first morning, one in
    // five again in July; one in seven adjusted in March (not a count).
    const auto contagem = [&](const char* nome, int dia, int tipo, const char* quais) {
        // Rows are drawn from produtos, at 07:00, before the first shift opens. Product 70 is
        // skipped in January (70%10 is 0), adjusted by the second call and counted in July, each
        // time to 50+70%30 = 60.
        s.tabela(nome, texto("insert into inventario (data,hora,codigo,ref,barra,descricao,un,qtde_anterior,qtde_atual,"
                             "custo,venda,terminal,tipo) select {dia},{hora},codigo,ref,barra,descricao,un,0,"
                             "50+codigo%30,custo,venda,'CAIXA01',{tipo} from produtos where {quais}",
                             {{"dia", s.dia(n(dia))},
                              {"hora", s.hora("25200")},
                              {"tipo", n(tipo)},
                              {"quais", QString::fromLatin1(quais)}}));
    };
    contagem("inventario (January)", 0, 0, "codigo%10<>0");
    contagem("inventario (March)", 59, 1, "codigo%7=0");
    contagem("inventario (July)", 182, 0, "codigo%5=0");
    // Two shifts for each of the 366 days: odd numbers run from 08:00 to 13:59:59, even ones from
    // 14:00 to 20:00. Shift 4 is the afternoon of day (4-1)/2 = 1, January 2nd. The sales work out
    // the same number from their day and time, so the two formulas must change together.
    s.tabela("pdv", texto("insert into pdv (numero,data_abertura,hora_abertura,total,data_fechamento,hora_fechamento,"
                          "turno_fechado,nome_do_computador,codigo_func,movimento) select i,{dia},{abertura},0,{dia},"
                          "{fechamento},true,'CAIXA01_AA',1,i from {serie}",
                          {{"dia", s.dia("(i-1)/2")},
                           {"abertura", s.hora("case when i%2=1 then 28800 else 50400 end")},
                           {"fechamento", s.hora("case when i%2=1 then 50399 else 72000 end")},
                           {"serie", s.serie(732)}}));

    // The lines of sale n: 1 to 5 (4 where 5 would be every tenth), three
    // in four of a popular product; weighed products sell in grams.
    s.tabela("cupom1",
             texto("insert into cupom1 (item,numero,codigo,barra,qtde,custo,valor_bruto_unitario,desconto_percentual,"
                   "valor_arredondamento_unitario,codigo_func,tipo_de_venda,impressora,vl_encargos) select n*100+k,n,p,"
                   "{barra},case when p%25=6 then (125+h%2000)/1000.0 else 1+(h/7)%3 end,{custo},{preco},case when "
                   "n%7=0 then 5 else 0 end,0,1+n%40,case when n%20=0 then 1 when n%20=1 then 2 else 0 end,0,0 from "
                   "(select n,k,h,case when h%4<>0 then 1+50*((h/4)%{populares}) else 1+(h/4)%{P} end p from (select "
                   "s.i n,j.j k,((s.i*2654435761+j.j*40503)%4294967296) h from {serie} inner join {ate} on "
                   "j.j<=1+s.i%5-case when s.i%10=9 then 1 else 0 end) l) m",
                   {{"barra", barra("p")},
                    {"custo", custo("p")},
                    {"preco", preco("p")},
                    {"populares", populares},
                    {"P", P},
                    {"serie", s.serie(t.vendas)},
                    {"ate", Sql::ate(5)}}));
    // The sale from its lines: its day and time in the year's order
    // (08:00 to 20:00), the morning or afternoon shift of its day, a client
    // named in one in ten, one in two hundred reversed.
    // (In 64 bits: the products of these figures pass 32.)
    const QString dia = texto("((cast(numero as bigint)-1)*366/{V})", {{"V", V}});
    // What is left of the day's division, stretched over the twelve hours from 08:00. With 3660
    // sales, sale 16 has 15*366 = 5490: day 1, remainder 1830, so 28800+21600 = 50400, which is
    // 14:00.
    const QString segundos = texto("(28800+(((cast(numero as bigint)-1)*366)%{V})*43200/{V})", {{"V", V}});
    // Amounts are summed from the lines, so header and lines agree. The seller and the type of
    // sale repeat the formulas of cupom1 and must stay equal to them. The shift is 2*day+1, plus 1
    // from 14:00 on: sale 16 of 3660 falls in shift 2*1+1+1 = 4. Named clients get codes 2 to {C},
    // which needs at least two clients. The NFC-e number is null for each fourth sale, and the
    // note inserts below select on that.
    s.tabela(
        "cupom",
        texto("insert into cupom (numero,data,hora,codigo,produtos,desconto,encargos,arredondamento,total,movimento,"
              "terminal,tem_nfce,nfce_numero,turno_numero,codigo_func,tipo_de_venda,venda_estornada,vl_frete,"
              "vl_despesas) select numero,{data},{hora},case when numero%10=0 then 2+(cast(numero as "
              "bigint)*7919)%({C}-1) "
              "else 1 "
              "end,sum(qtde*valor_bruto_unitario),sum(qtde*valor_bruto_unitario*desconto_percentual/100),0,0,"
              "sum(qtde*valor_bruto_unitario)-sum(qtde*valor_bruto_unitario*desconto_percentual/100),numero,"
              "'CAIXA01',numero%4<>0,case when numero%4<>0 then numero end,2*{dia}+1+case when {segundos}>=50400 "
              "then 1 else 0 end,1+numero%40,case when numero%20=0 then 1 when numero%20=1 then 2 else 0 end,"
              "numero%200=0,0,0 from cupom1 group by numero",
              {{"data", s.dia(dia)}, {"hora", s.hora(segundos)}, {"C", C}, {"dia", dia}, {"segundos", segundos}}));
    // One payment per sale for its whole total, so payments and sales add up to the same sum. The
    // form follows numero%3: sale 3 is paid in DINHEIRO, sale 4 by PIX, sale 5 by CARTAO.
    s.tabela("cupom2", QStringLiteral("insert into cupom2 (numero,forma,valor,evento,vl_pgto,liquido) select numero,"
                                      "case numero%3 when 0 then 'DINHEIRO' when 1 then 'PIX' else 'CARTAO' end,total,"
                                      "0,total,total from cupom"));
    // The NFC-e of three sales in four: one in five hundred cancelled, one
    // in a thousand never transmitted.
    s.tabela("nfce",
             texto("insert into nfce (numero,nfce_numero,serie,nfce_data_emissao,nfce_hora_emissao,destinatario_codigo,"
                   "total_vl_prod,total_vl_desconto,total_vl_arradondamento,total_vl_descontos,nfce_cancelada,"
                   "NFCe_Transmitida,NFCE_Emitida_em_Contingencia,NFCE_Numero_da_Venda,NFCE_Numero_Inutilizado,"
                   "NFCE_protocolo,NFCE_Chave,NFCe_Nota_Para_Estornar,NFCE_Com_Erro) select numero,numero,1,data,hora,"
                   "case when codigo<>1 then codigo end,produtos,desconto,0,desconto,numero%500=3,numero%1000<>7,false,"
                   "numero,false,'135240'||{nove},'3524011122233300018165001'||{nove}||'1'||{oito}||'0',false,false "
                   "from cupom where nfce_numero is not null",
                   {{"nove", s.zeros("numero", 9)}, {"oito", s.zeros("numero", 8)}}));
    // The notes reuse the sale's number, so c.numero serves as the note's key. The join to cupom
    // only leaves out sales without a note; the one to produtos brings the texts and the NCM that
    // the sale lines are not given. At 5 % discount a 2.99 item has 0.1495 off each unit.
    s.tabela("nfce1", QStringLiteral("insert into nfce1 (numero,cfop,codigo,ref,descricao,un,barra,cst_csosn,ncm,"
                                     "cst_pis,cst_cofins,qtde,valor_bruto_unitario,desconto_percentual,desconto_valor,"
                                     "valor_liquido_unitario,valor_liquido_total) select c.numero,'5102',c.codigo,"
                                     "p.ref,p.descricao,p.un,c.barra,'102',p.ncm,'49','49',c.qtde,"
                                     "c.valor_bruto_unitario,c.desconto_percentual,c.valor_bruto_unitario*"
                                     "c.desconto_percentual/100,c.valor_bruto_unitario*(1-c.desconto_percentual/100),"
                                     "c.qtde*c.valor_bruto_unitario*(1-c.desconto_percentual/100) from cupom1 c inner "
                                     "join cupom v on v.numero=c.numero inner join produtos p on p.codigo=c.codigo "
                                     "where v.nfce_numero is not null"));

    // Purchases of ten lines from the suppliers, posted on their day.
    s.tabela("compra1",
             texto("insert into compra1 (numero,codigo,cfop,qtde,custo,refnfe,descricaonfe,ncmnfe,unnfe,barranfe,"
                   "data_compra,data_entrada,hora_entrada,calcular_custo_medio,compra_baixada,Compra_expressa,cEAN,"
                   "uCom,qCom,vUnCom) select n,p,'1102',6*(1+k%4),{custo},'F'||p,'PRODUTO '||p,'19053100','UN',"
                   "{barra},{dia},{dia},{hora},false,true,false,{barra},'UN',6*(1+k%4),{custo} from (select s.i n,"
                   "j.j k,1+((s.i*7+j.j*10007)%{P}) p from {serie} inner join {ate} on true) l",
                   {{"custo", custo("p")},
                    {"barra", barra("p")},
                    {"dia", s.dia(texto("(n-1)*366/{CP}", {{"CP", CP}}))},
                    {"hora", s.hora("36000+n%3600")},
                    {"P", P},
                    {"serie", s.serie(t.compras)},
                    {"ate", Sql::ate(10)}}));
    // The lines of one purchase share their date, so min() only carries it through the grouping.
    // With 50 suppliers, purchase 7 goes to supplier 100*(1+7) = 800.
    s.tabela("compra",
             texto("insert into compra (numero,emissao,documento,chave,ICMS_VlNF,status,data,CODIGO_OPERADOR,"
                   "CODIGO_FORNECEDOR,MOVIMENTO,Compra_expressa,NFe_Enviada_ao_WS) select numero,min(data_compra),"
                   "{nove},'35240111444777000161550010'||{nove}||'1'||{oito},sum(qtde*custo),'B',min(data_compra),1,"
                   "100*(1+numero%{fornecedores}),numero,false,false from compra1 group by numero",
                   {{"nove", s.zeros("numero", 9)}, {"oito", s.zeros("numero", 8)}, {"fornecedores", fornecedores}}));

    // NF-e of three lines to the clients: one in twenty an entry, one in
    // fifty not sent, one in a hundred cancelled.
    s.tabela("nfe1", texto("insert into nfe1 (numero,item,codigo,cfop,ref,barra,descricao,un,qtde,valor,desconto,csosn,"
                           "ncm,cst_pis_cofins,origem,ibpt_aliq_tributos,VL_PROD,TOTAL_Vl_Prod) select n,k,p,'5102',"
                           "'R'||p,{barra},'PRODUTO '||p,'UN',k,{preco},0,'102','19053100','49',0,0,k*{preco},"
                           "k*{preco} from (select s.i n,j.j k,1+((s.i*31+j.j*7919)%{P}) p from {serie} inner join "
                           "{ate} on true) l",
                           {{"barra", barra("p")},
                            {"preco", preco("p")},
                            {"P", P},
                            {"serie", s.serie(t.notas)},
                            {"ate", Sql::ate(3)}}));
    // Codes 2 to {C}, so the unnamed consumer gets no NF-e. The cast is needed because the product
    // passes 32 bits from note 20506 on.
    const QString cliente = texto("(2+(cast(numero as bigint)*104729)%({C}-1))", {{"C", C}});
    // The name, street and document are rebuilt from the client's code with the formulas of the
    // cliente insert, so they match that row without a join; the document is without dots here.
    // Cancelled notes are multiples of 100, while unsent ones leave 1 when divided by 50, so no
    // cancelled note is an unsent one. Times run from 08:20:00 to 16:39:59.
    s.tabela("nfe", texto("insert into nfe (numero,codigo_operacao,cNF,natOp,dEmi,dSaiEnt,hSaiEnt,finNFe,tpImp,tpAmb,"
                          "tpNF,codigo,cnpj,nome,endereco,nro,bairro,cidade,uf,enviada,cancelada,inutilizada,hEmi,"
                          "serie,nNF,chave,id,protocolo,Total_ICMSTot_vProd,Total_ICMSTot_vNF,NFe_Consumidor_Final) "
                          "select numero,1,numero,'VENDA',{dia},{dia},{hora},1,1,2,case when numero%20=0 then 0 else 1 "
                          "end,{cliente},{cnpj},'CLIENTE '||{cliente},'RUA '||({cliente}%500),'1','CENTRO',"
                          "'SAO PAULO','SP',numero%50<>1,numero%100=0,false,{hora},1,numero,{chave},'NFe'||{chave},"
                          "'135240'||{nove},sum(VL_PROD),sum(VL_PROD),false from nfe1 group by numero",
                          {{"dia", s.dia(texto("(numero-1)*366/{N}", {{"N", N}}))},
                           {"hora", s.hora("30000+numero%30000")},
                           {"cliente", cliente},
                           {"cnpj", s.zeros(cliente + QStringLiteral("*7919"), 11)},
                           {"chave", texto("('3524011122233300018155001'||{nove}||'1'||{oito}||'0')",
                                           {{"nove", s.zeros("numero", 9)}, {"oito", s.zeros("numero", 8)}})},
                           {"nove", s.zeros("numero", 9)}}));

    // The ledgers: fifteen entries of one client in ten, the first ten
    // settled, every fifth a payment.
    s.tabela("ficha",
             texto("insert into ficha (codigo,data,qtde,descricao,documento,debito,credito,desconto,movimento,"
                   "baixado,funcion,lctomanual,dt_lcto,hora,tipo_lancamento,vencimento) select codigo,{dia},1,"
                   "case when j.j%5=0 then 'PAGAMENTO' else 'VENDA' end,cast(codigo*100+j.j as text),case when "
                   "j.j%5=0 then 0 else 10+(codigo+j.j)%90 end,case when j.j%5=0 then 50 else 0 end,0,"
                   "codigo*100+j.j,j.j<=10,1,false,{dia},{hora},0,{vencimento} from cliente inner join {ate} "
                   "on true where codigo%10=0",
                   {{"dia", s.dia("(codigo*7+j.j*23)%336")},
                    {"hora", s.hora("43200")},
                    {"vencimento", s.dia("(codigo*7+j.j*23)%336+30")},
                    {"ate", Sql::ate(15)}}));
    // PostgreSQL does not allow VACUUM inside a transaction, so this goes through `exec` and not
    // `tabela`. It gathers the planner's statistics in the model, and the databases made from it
    // as a template start with them.
    if (s.pg()) {
        QElapsedTimer t2;
        t2.start();
        s.exec(QStringLiteral("VACUUM ANALYZE"));
        std::fprintf(stderr, "  VACUUM ANALYZE: %.1f s\n", static_cast<double>(t2.elapsed()) / 1000);
    }
}

} // namespace qvbench

/*
 * Runs the bulk upkeep of the product catalogue: merging duplicate records, filling in CEST and
 * NCM codes, exporting the tax list, and renewing barcodes and product codes. Several operations
 * confirm with the operator, call a worker that writes to the database, and then reread the shared
 * product list tblprod. Products to be merged are gathered first in the in-memory list
 * tblaglutinar, which AglutinarCadastros turns into codes for AglutinaProdutos. A merge is a
 * single transaction, while the CEST, barcode, recoding and remote NCM runs commit in small steps
 * and keep what they had finished if they stop halfway.
 */
#include "products/ManutencaoProdutos.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/MakerSettings.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/PrivateFiles.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Windows1252.h"
#include "core/EInOutError.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "pos/Acesso.h"
#include "pos/TerminalState.h"
#include "platform/sound/Sound.h"
#include "products/CodigosInternos.h"
#include "products/JanelaProdutos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>

#include <exception>

namespace {

// Column names of the merge list, which CriaListaAglutinar must define one for one. They are also
// read from tblprod, except estoque, which is called qtde there.
const QString kCampos[] = {QStringLiteral("codigo"),    QStringLiteral("barra"), QStringLiteral("ref"),
                           QStringLiteral("descricao"), QStringLiteral("un"),    QStringLiteral("estoque"),
                           QStringLiteral("marca"),     QStringLiteral("linha")};

bool temProduto()
{
    const DataSet& t = tblprod();
    return t.Active() && !t.IsEmpty();
}

// The product list read again and put back on the product.
void reabreNoProduto(int codigo)
{
    DataSet& t = tblprod();
    if (!t.Active())
        return;
    // The product is found again by its code, since a row number may point to another product once
    // the list has been reread.
    t.Refresh();
    t.Locate(QStringLiteral("codigo"), codigo);
}

// A barcode of the program's internal family no other product holds.
QString barraLivre(const QDateTime& momento, qint64 contador, int codigo)
{
    Database& banco = dm().dbdados;
    // The first barcode uses the counter the caller gave; only a collision draws a new one from
    // ProximoCodigoBarras. Nothing is reserved here: the barcode is taken only once the caller has
    // stored it.
    QString barra = CodigoBarrasInterno(momento, contador);
    // The product's own row is left out of the count, so the barcode it already holds is free for
    // it. Deleted products do count, as the query has no filter on apagado.
    while (
        banco.SelectValue(QStringLiteral("select count(*) from produtos where barra=? and codigo<>?"), {barra, codigo})
            .toInt()
        > 0)
        barra = CodigoBarrasInterno(momento, ProximoCodigoBarras());
    return barra;
}

} // namespace

// One list for the whole program, built at the first call. It is not open until CriaListaAglutinar
// has run, so its users test Active first.
DataSet& tblaglutinar()
{
    static DataSet t(QStringLiteral("tblaglutinar"));
    return t;
}

// Also the way to empty the list: closing it and creating it again drops the rows.
void CriaListaAglutinar()
{
    static bool definida = false;
    DataSet& t = tblaglutinar();
    t.Close();
    // The field definitions outlive Close, so they are added only the first time.
    if (!definida) {
        definida = true;
        t.AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
        t.AddFieldDef(QStringLiteral("barra"), FieldType::String, 20);
        t.AddFieldDef(QStringLiteral("ref"), FieldType::String, 20);
        t.AddFieldDef(QStringLiteral("descricao"), FieldType::String, 80);
        t.AddFieldDef(QStringLiteral("un"), FieldType::String, 2);
        t.AddFieldDef(QStringLiteral("estoque"), FieldType::Float);
        t.AddFieldDef(QStringLiteral("marca"), FieldType::String, 30);
        t.AddFieldDef(QStringLiteral("linha"), FieldType::String, 30);
    }
    t.CreateTable();
}

// Copies the current product into the merge list. A product without a code, or with an empty or
// invalid barcode, is turned away with a notice, and so is one already listed.
void AdicionaAglutinar()
{
    DataSet& p = tblprod();
    if (!temProduto() || p.FieldByName(QStringLiteral("codigo")).AsString().isEmpty()
        || TextoCampo(p, "barra").isEmpty() || !CodigoBarrasValido(TextoCampo(p, "barra")))
        return Aviso(QStringLiteral("O cadastro selecionado para aglutinar está incompleto !"));
    DataSet& l = tblaglutinar();
    if (!l.Active())
        CriaListaAglutinar();
    const int codigo = p.FieldByName(QStringLiteral("codigo")).AsInteger();
    if (l.Locate(QStringLiteral("codigo"), codigo))
        return Aviso(QStringLiteral("O cadastro já foi selecionado para a operação !"));
    l.Append();
    for (const QString& c : kCampos) {
        // The two lists name the stock differently, and the amount goes through TextoParaValor
        // because it is read as text.
        if (c == QLatin1String("estoque"))
            l.FieldByName(c).SetAsFloat(TextoParaValor(p.FieldByName(QStringLiteral("qtde")).AsString()));
        else if (c == QLatin1String("codigo"))
            l.FieldByName(c).SetAsInteger(codigo);
        else
            l.FieldByName(c).SetAsString(p.FieldByName(c).AsString());
    }
    l.Post();
}

// Takes out the row the list stands on; the product itself is untouched, and a closed or empty
// list is ignored.
void RetiraAglutinar()
{
    DataSet& l = tblaglutinar();
    if (l.Active() && !l.IsEmpty())
        l.Delete();
}

void LimpaAglutinar()
{
    DataSet& l = tblaglutinar();
    if (!l.Active() || l.IsEmpty())
        return Aviso(QStringLiteral("A lista de produtos para aglutinar está vazia !!"));
    if (Pergunta(QStringLiteral("A lista de produtos para aglutinar será desfeita ?!")))
        CriaListaAglutinar();
}

// The current product of tblprod is the one that stays; the listed ones are absorbed into it. The
// checks and the question come before the merge, so an early return leaves the catalogue and the
// list as they were.
void AglutinarCadastros()
{
    DataSet& l = tblaglutinar();
    if (!temProduto() || !l.Active() || l.IsEmpty())
        return;
    const int alvo = tblprod().FieldByName(QStringLiteral("codigo")).AsInteger();
    // AglutinaProdutos passes over the target's own code, so without this check a product marked
    // for removal would quietly survive the merge.
    if (l.Locate(QStringLiteral("codigo"), alvo))
        return Aviso(QStringLiteral("Aglutinação não permitida com produto marcado para exclusão !"));
    bool permitido = false;
    if (SistemaSettings(dm().dbdados).value(QStringLiteral("PEDIR_SENHA")).toBool() && VerificarAcesso(111)) {
        permitido = true;
    } else {
        TLogin& login = terminal().login;
        AutorizarOperacao(111, true, login, false, QStringLiteral("AGLUTINAR CADASTROS DE PRODUTOS"));
        permitido = login.Usuario_secundario_logado;
    }
    if (!permitido)
        return Aviso(QStringLiteral("Usuário não autorizado a realizar a operação ou aglutinação não permitida !"));
    if (!Pergunta(QStringLiteral("A lista de produtos será aglutinada em um só cadastro ?!")))
        return;
    QList<int> codigos;
    // Read by row index into a plain list of codes, so the merge itself does not depend on the
    // data set.
    for (int r = 0; r < l.RecordCount(); ++r)
        codigos << l.ValueAt(r, static_cast<int>(l.FieldNames().indexOf(QStringLiteral("codigo")))).toInt();
    try {
        AglutinaProdutos(alvo, codigos);
    } catch (const std::exception& e) {
        // The merge list is kept after a failure, so the operator can try again without choosing
        // the products anew.
        return Aviso(QString::fromUtf8(e.what()));
    }
    // The listed products no longer exist, so their codes must not stay behind for the next merge.
    CriaListaAglutinar();
    reabreNoProduto(alvo);
    LiberaMemoria();
}

// Everything hangs on the one commit at the end, so references, stock and removals change
// together. The order inside the loop matters: a product's stock must be read before its row in
// produtos is deleted.
void AglutinaProdutos(int alvo, const QList<int>& codigos)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    const RowSet t =
        banco.Select(QStringLiteral("select ref,barra,descricao,un,marca,linha from produtos where codigo=?"), {alvo});
    // Checked before any write, because references moved to a vanished target would point at
    // nothing.
    if (t.rows.empty())
        throw std::runtime_error("O produto de destino da aglutinação não existe mais !");
    const Row& d = t.rows.front();
    const QVariant ref = d.value(0), barra = d.value(1), descricao = d.value(2), un = d.value(3), marca = d.value(4),
                   linha = d.value(5);
    // With 10 in stock at the target and 3 and 4 at two absorbed products, total reaches 7 and the
    // last update leaves 17.
    double total = 0;
    for (const int x : codigos) {
        if (x == alvo)
            continue;
        total +=
            banco.SelectValue(QStringLiteral("select coalesce(qtde,0) from produtos where codigo=?"), {x}).toDouble();
        // Rows held under the absorbed product's own code are dropped, and the target keeps its
        // own. Rows of prod1 and prod2 that name the product as codigo_da_composicao belong to
        // other products and are redirected below.
        for (const char* s : {"delete from prod1 where codigo=?", "delete from prod2 where codigo=?",
                              "delete from prod3 where codigo_produto=?", "delete from prod5 where codigo=?",
                              "delete from prod6 where codigo=?", "delete from prod7 where codigo=?",
                              "delete from prod9 where codigo=?"})
            banco.Exec(QLatin1String(s), {x});
        // Rows here are kept and given the target's code. Each statement takes exactly two values,
        // the target first, so one added to the list must have the same shape.
        for (const char* s :
             {"update prod4 set codigo=? where codigo=?", "update cupom1 set codigo=? where codigo=?",
              "update manufatura1 set codigo=? where codigo=?", "update nfce1 set codigo=? where codigo=?",
              "update nfe1 set codigo=? where codigo=?", "update compra1 set codigo=? where codigo=?",
              "update prod1 set codigo_da_composicao=? where codigo_da_composicao=?",
              "update prod2 set codigo_da_composicao=? where codigo_da_composicao=?",
              "update cupom4 set codigo=? where codigo=?",
              "update cupom4 set codigo_da_composicao=? where codigo_da_composicao=?",
              "update dep set codigo=? where codigo=?", "update manufatura set codigo=? where codigo=?"})
            banco.Exec(QLatin1String(s), {alvo, x});
        // inventario, pre1 and transf1 hold copies of the product's texts, so these are rewritten
        // along with the code. The columns come in a different order in each statement, and the
        // bound values have to follow it.
        banco.Exec(
            QStringLiteral("update inventario set codigo=?,ref=?,barra=?,descricao=?,un=?,marca=? where codigo=?"),
            {alvo, ref, barra, descricao, un, marca, x});
        // pre1 stores under grupo what produtos calls linha.
        banco.Exec(
            QStringLiteral("update pre1 set codigo=?,ref=?,barra=?,descricao=?,un=?,grupo=?,marca=? where codigo=?"),
            {alvo, ref, barra, descricao, un, linha, marca, x});
        banco.Exec(QStringLiteral("update transf1 set codigo=?,ref=?,descricao=?,un=?,barra=?,marca=?,linha=? where "
                                  "codigo=?"),
                   {alvo, ref, descricao, un, barra, marca, linha, x});
        // The write-offs went out of the stock that is now the target's.
        banco.Exec(QStringLiteral("update perdas set codigo=?,descricao=? where codigo=?"), {alvo, descricao, x});
        banco.Exec(QStringLiteral("delete from produtos where codigo=?"), {x});
    }
    // The coalesce is needed: adding to a null stock would give null and lose the sum.
    banco.Exec(QStringLiteral("update produtos set qtde=coalesce(qtde,0)+? where codigo=?"), {total, alvo});
    tx.commit();
}

// --- CEST and NCM -----------------------------------------------------------------

QStringList CESTsDoNCM(const QString& ncm)
{
    Database& banco = dm().dbdados;
    QString prefixo = ncm.trimmed();
    // Looks for the longest beginning of the NCM that has a match. For 12345678 it tries that,
    // then 1234567, 123456, 12345 and 1234, and stops there; a text shorter than five characters
    // is tried once as given. An empty one returns an empty list without a query.
    while (!prefixo.isEmpty()) {
        const RowSet r = banco.Select(QStringLiteral("select CEST from cest where NCM like ? order by CEST"),
                                      {prefixo + QStringLiteral("%")});
        if (!r.rows.empty()) {
            QStringList cests;
            for (const Row& c : r.rows)
                cests << c.value(0).toString();
            // The first length that matches ends the search, so the looser matches of a shorter
            // prefix are not added.
            return cests;
        }
        if (prefixo.size() < 5)
            break;
        prefixo.chop(1);
    }
    return {};
}

int PreencheCEST()
{
    Database& banco = dm().dbdados;
    int preenchidos = 0;
    // Each distinct NCM is handled once, however many products carry it. An empty NCM passes the
    // filter but is skipped below, since CESTsDoNCM returns nothing for it.
    const RowSet ncms = banco.Select(QStringLiteral("select ncm,count(ncm) qtde from produtos where ((cest='') or "
                                                    "(cest is null)) and ncm is not null group by ncm"));
    for (const Row& n : ncms.rows) {
        const QString ncm = n.value(0).toString();
        const QStringList cests = CESTsDoNCM(ncm);
        if (cests.isEmpty())
            continue;
        // One transaction per NCM, so those already done stay if a later one fails.
        Transaction tx(banco);
        // When several CESTs match, the first in ascending order is taken. The empty-CEST
        // condition is repeated so that products with the same NCM and a CEST of their own keep
        // it.
        banco.Exec(QStringLiteral("update produtos set cest=? where ncm=? and ((cest is null) or (cest=''))"),
                   {cests.front(), ncm});
        tx.commit();
        // Counts NCM codes, not products: an NCM shared by 20 products adds 1.
        ++preenchidos;
    }
    return preenchidos;
}

void AjustaCEST()
{
    if (!Pergunta(QStringLiteral("Este processo de atualização de CEST pode demorar. Deseja continuar ?!")))
        return;
    const int codigo = temProduto() ? tblprod().FieldByName(QStringLiteral("codigo")).AsInteger() : 0;
    try {
        PreencheCEST();
    } catch (const std::exception& e) {
        // No return here: NCMs committed before the failure are already in the database, so the
        // list is reread either way.
        Aviso(QString::fromUtf8(e.what()));
    }
    reabreNoProduto(codigo);
}

void ValidaNCM()
{
    if (!Pergunta(QStringLiteral("Os NCMs inválidos do cadastro serão removidos ?!")))
        return;
    LimpaNCMInexistentes();
    if (temProduto())
        reabreNoProduto(tblprod().FieldByName(QStringLiteral("codigo")).AsInteger());
}

// --- the tax list -------------------------------------------------------------------

void GravaListaContabil(const QString& arquivo)
{
    const ConfignfSettings cfg(dm().dbdados);
    const auto padrao = [&cfg](const char* c) { return cfg.text(QString::fromLatin1(c)).trimmed(); };
    const auto dinheiro = [](const QVariant& v) { return FormataValor(v.toDouble()).trimmed(); };
    // The left join keeps products without a row in prod6; their CFOP, CST, PIS and COFINS are
    // then filled from the settings. The code below reads the columns by position, so one added in
    // the middle would shift the indexes after it.
    const RowSet r = dm().dbdados.Select(QStringLiteral(
        "select produtos.codigo,produtos.ref,produtos.barra,produtos.descricao,produtos.un,produtos.custo,"
        "produtos.venda,produtos.ncm,produtos.cest,prod6.cfop,prod6.cst_icms,prod6.cst_pis_cofins,prod6.icms,"
        "prod6.pis,prod6.cofins,prod6.cBenef,prod6.anp from produtos left join prod6 on prod6.codigo=produtos.codigo "
        "order by produtos.codigo"));
    // Fifteen columns, each closed by a semicolon, the last included. The rows are put together in
    // this same order further down.
    QStringList linhas{QStringLiteral("Referencia;Cod.Barras;Descricao;UN;Custo R$;Venda R$;NCM;CEST;CFOP;CST/CSOSN;"
                                      "ICMS %;CST PIS/COFINS;PIS %;COFINS %;CBenef;")};
    for (const Row& p : r.rows) {
        const auto t = [&p](int i) { return p.value(i).toString(); };
        QString cfop = t(9), cst = t(10);
        // CFOP and CST are replaced as a pair, decided by the CFOP alone. A CEST with an ANP code
        // takes the ANP defaults, a CEST alone the Com_ST ones, and a product without a CEST the
        // Sem_ST ones even when it has an ANP code.
        if (cfop.trimmed().isEmpty()) {
            const bool comCest = !t(8).trimmed().isEmpty();
            const bool comAnp = !t(16).trimmed().isEmpty();
            cfop = comCest ? (comAnp ? padrao("NFCe_CFOP_Produtos_Com_ANP") : padrao("NFCe_CFOP_Com_ST"))
                           : padrao("NFCe_CFOP_Sem_ST");
            cst = comCest ? (comAnp ? padrao("NFCe_CSOSN_Produtos_Com_ANP") : padrao("NFCe_CSOSN_Com_ST"))
                          : padrao("NFCe_CSOSN_Sem_ST");
        }
        const QString cstPis = t(11).trimmed().isEmpty() ? padrao("PIS_COFINS_CST") : t(11);
        // A rate of zero or null counts as not set and takes the general one: with PIS_Aliquota at
        // 1.65, a product at 0 is listed with 1.65 and one at 2 keeps 2. COFINS works alike; the
        // ICMS rate has no such fallback.
        const QString pis =
            p.value(13).toDouble() > 0 ? dinheiro(p.value(13)) : dinheiro(cfg.value(QStringLiteral("PIS_Aliquota")));
        const QString cofins =
            p.value(14).toDouble() > 0 ? dinheiro(p.value(14)) : dinheiro(cfg.value(QStringLiteral("COFINS_Aliquota")));
        // The texts typed into the catalogue go out guarded: a spreadsheet
        // would run a cell starting with "=", "+", "-" or "@" as a formula.
        // The amounts are the program's own figures.
        const QStringList textos{t(1).trimmed(), t(2), t(3).trimmed(), t(4)};
        const QStringList valores{dinheiro(p.value(5)), dinheiro(p.value(6))};
        const QStringList fiscais{t(7), t(8), cfop, cst};
        QString linha;
        for (const QString& campo : textos)
            linha += CampoCSVSeguro(campo) + u';';
        for (const QString& campo : valores)
            linha += CampoCSV(campo) + u';';
        for (const QString& campo : fiscais)
            linha += CampoCSVSeguro(campo) + u';';
        linha += CampoCSV(dinheiro(p.value(12))) + u';' + CampoCSVSeguro(cstPis) + u';' + CampoCSV(pis) + u';'
                 + CampoCSV(cofins) + u';' + CampoCSVSeguro(t(15)) + u';';
        linhas << linha;
    }
    // The shop's prices and tax data: the owner's only, as the grid exports.
    QSaveFile f(arquivo);
    // Encoded before writing so that the byte count can be compared: a short write counts as a
    // failure.
    const QByteArray bytes = encodeWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure before
    // that leaves an earlier file of the same name as it was.
    if (!PrivateFiles::open(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

void ExportaListaContabil()
{
    if (!AutorizacaoSuperusuario(2200, QStringLiteral("Exportar lista com dados tributários")))
        return;
    const QString nome = SalvaArquivo(QString(), QStringLiteral("Arquivos CSV|*.CSV"));
    if (nome.isEmpty())
        return;
    try {
        GravaListaContabil(nome + QStringLiteral(".csv"));
    } catch (const std::exception& e) {
        return Aviso(QString::fromUtf8(e.what()));
    }
    MostraAlerta(QStringLiteral("O arquivo %1 foi exportado com sucesso !").arg(nome), 0);
}

// --- codes and barcodes ---------------------------------------------------------------

void NormatizaCodigosBarras()
{
    Database& banco = dm().dbdados;
    const RowSet produtos = banco.Select(
        QStringLiteral("select codigo,barra from produtos where coalesce(apagado,false)=false order by codigo"));
    for (const Row& p : produtos.rows) {
        const int codigo = p.value(0).toInt();
        const QString barra = p.value(1).toString().trimmed();
        // Only a valid barcode outside the internal family is kept. Empty and invalid ones are
        // replaced, and so is one that starts with 50, even when valid, which means internal
        // barcodes are renewed at each run.
        if (!barra.isEmpty() && CodigoBarrasValido(barra) && !barra.startsWith(QLatin1String("50")))
            continue;
        // The product's code serves as the first counter: product 7 tries 7, and a number is drawn
        // from the sequence only when that barcode belongs to another product.
        const QString nova = barraLivre(Clock::now(), codigo, codigo);
        Transaction tx(banco);
        // These tables carry the barcode beside the product's code; one transaction keeps them in
        // agreement with produtos.
        for (const char* tabela : {"produtos", "cupom1", "transf1", "nfe1", "nfce1", "inventario", "pre1"})
            banco.Exec(QStringLiteral("update %1 set barra=? where codigo=?").arg(QLatin1String(tabela)),
                       {nova, codigo});
        tx.commit();
    }
    MostraAlerta(QStringLiteral("Base de dados de produtos recodificada com sucesso !"), 0);
}

void RecodificaProdutos()
{
    if (!Pergunta(QStringLiteral("O banco de dados de produtos será recodificado ?!")))
        return;
    Database& banco = dm().dbdados;
    {
        Transaction tx(banco);
        // The sequence is reset before any number is drawn, and committed in a block of its own so
        // that this transaction is closed when the loop begins.
        banco.Exec(QStringLiteral("update sistema set PRODUTOS_Seq_Codigo_Barras=1"));
        tx.commit();
    }
    // New codes follow the order of the descriptions, the old code settling ties. The rows are
    // read before the loop, so changing codes does not disturb the order.
    const RowSet produtos = banco.Select(
        QStringLiteral("select codigo from produtos where coalesce(apagado,false)=false order by descricao,codigo"));
    for (const Row& p : produtos.rows) {
        const int antigo = p.value(0).toInt();
        // Reaching the product's own code ends the search and leaves it unchanged. Suppose the
        // sequence gives 1, 2, 3 and product 5 comes before product 1: code 1 is still held, so 5
        // becomes 2, and then 1 becomes 3. Gaps are therefore normal.
        int novo = ProximoCodigoBarras();
        // Codes other products hold (deleted ones too) are passed over.
        while (novo != antigo
               && banco.SelectValue(QStringLiteral("select count(*) from produtos where codigo=?"), {novo}).toInt() > 0)
            novo = ProximoCodigoBarras();
        if (novo == antigo)
            continue;
        Transaction tx(banco);
        // Each statement takes the new code first and the old one second. A table left out would
        // keep rows under the old code, which a later product in this run may receive.
        for (const char* s : {"update produtos set codigo=? where codigo=?",
                              "update prod1 set codigo=? where codigo=?",
                              "update prod1 set codigo_da_composicao=? where codigo_da_composicao=?",
                              "update prod2 set codigo=? where codigo=?",
                              "update prod2 set codigo_da_composicao=? where codigo_da_composicao=?",
                              "update prod3 set codigo_produto=? where codigo_produto=?",
                              "update prod4 set codigo=? where codigo=?",
                              "update prod5 set codigo=? where codigo=?",
                              "update prod6 set codigo=? where codigo=?",
                              "update prod7 set codigo=? where codigo=?",
                              "update prod9 set codigo=? where codigo=?",
                              "update compra1 set codigo=? where codigo=?",
                              "update transf1 set codigo=? where codigo=?",
                              "update cupom1 set codigo=? where codigo=?",
                              "update cupom4 set codigo=? where codigo=?",
                              "update cupom4 set codigo_da_composicao=? where codigo_da_composicao=?",
                              "update dep set codigo=? where codigo=?",
                              "update inventario set codigo=? where codigo=?",
                              "update manufatura set codigo=? where codigo=?",
                              "update manufatura1 set codigo=? where codigo=?",
                              "update nfce1 set codigo=? where codigo=?",
                              "update nfe1 set codigo=? where codigo=?",
                              "update pre1 set codigo=? where codigo=?",
                              "update perdas set codigo=? where codigo=?"})
            banco.Exec(QLatin1String(s), {novo, antigo});
        tx.commit();
    }
    MostraAlerta(QStringLiteral("Base de dados de produtos recodificada com sucesso !"), 0);
}

// --- the maker's NCM ----------------------------------------------------------------------

namespace {

// The maker's product service answers on its port (its lookups report a
// missing service as "nothing found"): raises when it cannot be reached,
// the window kept alive meanwhile.
void servicoAlcancavel()
{
    const MakerSettings s = MakerSettings::doPrograma();
    if (s.host.isEmpty())
        throw std::runtime_error("sem servidor");
    QTcpSocket socket;
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    // Connection, error and time limit all end the same wait; the socket's state afterwards tells
    // whether it succeeded.
    QObject::connect(&socket, &QTcpSocket::connected, &espera, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &espera, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    socket.connectToHost(s.host, static_cast<quint16>(s.portaJSON));
    limite.start(10000);
    // Skipped when already connected, as the signal that ends the wait would have been sent before
    // the loop started.
    if (socket.state() != QAbstractSocket::ConnectedState)
        espera.exec();
    if (socket.state() != QAbstractSocket::ConnectedState)
        throw std::runtime_error("sem servidor");
    // Only the answer mattered: nothing is sent over this socket, and it is dropped at once.
    socket.abort();
}

} // namespace

// One instance, so the running and cancel flags are the same for whoever starts the run or clicks
// during it.
AjusteNcmRemoto& AjusteNcmRemoto::instancia()
{
    static AjusteNcmRemoto a;
    return a;
}

// One button both starts and stops. A click during a run only raises the cancel flag, which
// executa reads before the next product; the click can arrive because executa keeps handling
// events.
void AjusteNcmRemoto::clique()
{
    if (processando_ncm_remoto) {
        cancelar_processar_ncm_remoto = true;
        return;
    }
    if (!Pergunta(QStringLiteral("Este processo de atualização de NCM e CEST pode demorar. Deseja continuar ?!")))
        return;
    executa();
}

// Returns true only when the loop reached its end without a cancel; a cancel or an error gives
// false. Each product is committed separately, so updates made before either one stay.
bool AjusteNcmRemoto::executa()
{
    DataSet& t = tblprod();
    Database& banco = dm().dbdados;
    processando_ncm_remoto = true;
    cancelar_processar_ncm_remoto = false;
    emit caption(QStringLiteral("Cancelar consulta de NCM"));
    bool fim = false;
    // Shared by the normal and the failing end, so the running flag does not stay set; otherwise
    // the next click would be taken as a cancel.
    const auto termina = [this] {
        processando_ncm_remoto = false;
        emit caption(QStringLiteral("Ajustar NCM do banco de dados remoto"));
        emit progresso(0, 0);
    };
    try {
        // Tested first, or a run with the service down would go through the whole catalogue, fill
        // in nothing and still count as finished.
        servicoAlcancavel();
        LimpaNCMInexistentes();
        if (t.Active())
            t.Refresh();
        // Row and count are taken after the refresh, and both are 0 for a closed list, so the loop
        // body does not run then.
        const int linha = t.Active() ? t.RecNo() : 0;
        const int total = t.Active() ? t.RecordCount() : 0;
        for (int i = 0; i < total; ++i) {
            if (cancelar_processar_ncm_remoto)
                break;
            t.SetRecNo(i + 1);
            const int codigo = t.FieldByName(QStringLiteral("codigo")).AsInteger();
            emit progresso(i + 1, total);
            emit titulo(QStringLiteral("Processando %1").arg(codigo));
            QCoreApplication::processEvents();
            const QString barra = t.FieldByName(QStringLiteral("barra")).AsString().trimmed();
            // Only products with a valid barcode and no NCM are looked up, so an NCM already
            // listed is not replaced.
            if (!barra.isEmpty() && CodigoBarrasValido(barra)
                && t.FieldByName(QStringLiteral("ncm")).AsString().trimmed().isEmpty()) {
                const TCadastro_prod r = ConsultaProdutoPelaBarra(barra);
                if (r.definido) {
                    const QString proprio = t.FieldByName(QStringLiteral("cest")).AsString().trimmed();
                    Transaction tx(banco);
                    // The product's own CEST wins over the service's; only an empty one is
                    // replaced.
                    banco.Exec(QStringLiteral("update produtos set ncm=?,cest=? where codigo=?"),
                               {r.ncm, proprio.isEmpty() ? r.cest : proprio, codigo});
                    tx.commit();
                    LiberaMemoria();
                }
            }
            // The pause between products keeps the screen alive and lets the cancel in.
            QEventLoop pausa;
            QTimer::singleShot(pausaMs, &pausa, &QEventLoop::quit);
            pausa.exec();
        }
        if (!cancelar_processar_ncm_remoto) {
            fim = true;
            t.Refresh();
            // The loop moved the list through the products, so it goes back to the row where it
            // stood before.
            if (linha > 0)
                t.SetRecNo(linha);
            emit titulo(QStringLiteral("Cadastro de Produtos"));
        }
    } catch (const std::exception&) {
        // Called before the alert, so the button already shows its starting caption while the
        // message is on screen.
        termina();
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi possível conectar com o banco de dados remoto !"), 0);
        emit titulo(QStringLiteral("Cadastro de Produtos"));
        return false;
    }
    termina();
    return fim;
}

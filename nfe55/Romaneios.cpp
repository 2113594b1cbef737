/*
 * Keeps the marks a workstation puts on notes, turns them into links to a manifest, and copies a
 * manifest's lines into the sale in progress. The marks are database rows under the computer's
 * name, so each station has its own selection. They are toggled first; AnexarMarcadas then reads
 * them, links the notes that are both offered and marked, and clears them. TabelasDe supplies the
 * table and column names, which lets the same routines serve both kinds of note.
 */
#include "nfe55/Romaneios.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/FieldType.h"
#include "core/ComputerName.h"
#include "core/LinhaLida.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "nfe55/LinhaNaVenda.h"
#include "pos/SaleTables.h"

#include <QDate>

QString FiltroSituacaoRomaneio(int situacao)
{
    switch (situacao) {
    case 0: return QStringLiteral("finalizado<>true");
    case 1: return QStringLiteral("finalizado=true");
    default: return {};
    }
}

// Table and column names cannot be bound like values, so they are put into the statement text,
// taken from these constants. Both records are static, so the returned reference stays valid for
// callers that keep it.
const TabelasNotaRomaneio& TabelasDe(NotaRomaneio tipo)
{
    static const TabelasNotaRomaneio nfe{"nfe", "nfe6", "numero_romaneio"};
    static const TabelasNotaRomaneio nfce{"nfce", "nfce4", "numero_romaneio_manifesto"};
    return tipo == NotaRomaneio::NFe ? nfe : nfce;
}

// Gives a bare condition without "where", its one placeholder matched by the one entry in the
// value list. The date limit is inclusive: a manifest of the 10th is offered notes of the 10th,
// not of the 9th.
CondicaoNotas NotasOferecidas(NotaRomaneio tipo, const QDate& dataDoRomaneio)
{
    if (tipo == NotaRomaneio::NFe)
        return {QStringLiteral("numero_romaneio is null and enviada=true and cancelada<>true and dEmi>=?"),
                {dataDoRomaneio}};
    return {QStringLiteral("numero_romaneio_manifesto is null and NFCe_Transmitida=true and nfce_cancelada<>true "
                           "and nfce_data_emissao>=?"),
            {dataDoRomaneio}};
}

void LimparMarcas(NotaRomaneio tipo)
{
    Database& b = dm().dbdados;
    Transaction tx(b);
    b.Exec(QStringLiteral("delete from %1 where terminal=?").arg(QLatin1String(TabelasDe(tipo).marcas)),
           {NomeDoComputador()});
    tx.commit();
}

void AlternarMarca(NotaRomaneio tipo, int numero)
{
    const QString marcas = QLatin1String(TabelasDe(tipo).marcas);
    Database& b = dm().dbdados;
    Transaction tx(b);
    // The delete doubles as the test: a count of 0 means there was no mark, so one is inserted.
    // Both run in one transaction, so the toggle is stored whole or not at all.
    if (b.Exec(QStringLiteral("delete from %1 where numero=? and terminal=?").arg(marcas), {numero, NomeDoComputador()})
        == 0)
        b.Exec(QStringLiteral("insert into %1 (numero,terminal) values (?,?)").arg(marcas),
               {numero, NomeDoComputador()});
    tx.commit();
}

QSet<int> MarcasDestaEstacao(NotaRomaneio tipo)
{
    QSet<int> r;
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select numero from %1 where terminal=?").arg(QLatin1String(TabelasDe(tipo).marcas)),
        {NomeDoComputador()});
    for (const Row& linha : rs.rows)
        r.insert(linha.value(0).toInt());
    return r;
}

// The numbers returned are those whose update changed no row; an empty list means every offered
// and marked note was attached.
QList<int> AnexarMarcadas(NotaRomaneio tipo, int romaneio, const QList<int>& oferecidas)
{
    const TabelasNotaRomaneio& t = TabelasDe(tipo);
    const QSet<int> marcadas = MarcasDestaEstacao(tipo);
    const QString sql = QStringLiteral("update %1 set %2=? where numero=? and %2 is null")
                            .arg(QLatin1String(t.notas), QLatin1String(t.coluna));
    Database& b = dm().dbdados;
    QList<int> tomadas;
    // Goes through the offered numbers, not the marks, so a mark left on a note outside the list
    // attaches nothing.
    for (const int numero : oferecidas) {
        if (!marcadas.contains(numero))
            continue;
        // If the third note raises an error, the first two stay attached, and the marks also stay
        // because LimparMarcas has not run yet.
        Transaction tx(b);
        if (b.Exec(sql, {romaneio, numero}) == 0)
            tomadas << numero;
        tx.commit();
    }
    // Clears the station's marks for this kind of note, including those on notes that were not
    // offered or could not be attached.
    LimparMarcas(tipo);
    return tomadas;
}

void RetirarDoRomaneio(NotaRomaneio tipo, int numero)
{
    const TabelasNotaRomaneio& t = TabelasDe(tipo);
    Database& b = dm().dbdados;
    Transaction tx(b);
    b.Exec(QStringLiteral("update %1 set %2=null where numero=?").arg(QLatin1String(t.notas), QLatin1String(t.coluna)),
           {numero});
    tx.commit();
}

// The caller must bind :romaneio. The catalogue is joined on the product code, so a sold line
// whose product no longer has a row there is left out of the sums.
QString ConsultaVendasRomaneio()
{
    return QStringLiteral("select cupom1.codigo,sum(cupom1.qtde) qtde,produtos.ref,produtos.descricao,produtos.un,"
                          "produtos.barra,produtos.marca from cupom1,cupom9,produtos "
                          "where cupom9.numero=cupom1.numero and cupom9.romaneio=:romaneio "
                          "and produtos.codigo=cupom1.codigo "
                          "group by cupom1.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,"
                          "produtos.marca order by produtos.descricao");
}

int ClonarRomaneio(int numero)
{
    Database& b = dm().dbdados;
    // The left join keeps a product that has no tax row in prod6. The hidden key gives the order,
    // since rows come back in no fixed order without it.
    const RowSet linhas = b.Select(
        QStringLiteral("select romaneio1.qtde,romaneio1.valor,produtos.codigo,produtos.barra,produtos.ref,"
                       "produtos.descricao,produtos.un,produtos.ncm,produtos.venda,produtos.custo,produtos.linha,"
                       "produtos.marca,produtos.Tipo_Produto,prod6.cst_icms,prod6.cfop,prod6.cst_pis_cofins "
                       "from romaneio1 join produtos on produtos.codigo=romaneio1.codigo "
                       "left join prod6 on prod6.codigo=produtos.codigo "
                       "where romaneio1.numero=? and coalesce(produtos.apagado,false)=false order by romaneio1.")
            + QLatin1String(HiddenKeyColumn),
        {numero});
    int n = 0;
    for (const Row& r : linhas.rows) {
        const LinhaLida i(linhas, &r);
        LinhaParaVenda l;
        l.codigo = i.inteiro("codigo");
        l.barra = i.texto("barra");
        l.ref = i.texto("ref");
        l.descricao = i.texto("descricao");
        l.un = i.texto("un");
        l.ncm = i.texto("ncm");
        l.qtde = i.numero("qtde");
        l.valor = i.numero("valor");
        // Looked up by the ncm set just above, so that assignment must come first.
        l.tributoPercentual = AliquotaIBPT(l.ncm);
        // Tax share of the whole line: valor 10.00, qtde 3 and 13.5 percent give 30.00 * 13.5 /
        // 100 = 4.05.
        l.tributoValor = ArredondaABNT(l.valor * l.qtde * l.tributoPercentual / 100, 2);
        l.csosnCst = i.texto("cst_icms");
        l.cfop = i.texto("cfop");
        l.cstPisCofins = i.texto("cst_pis_cofins");
        // The current catalogue price, kept beside valor, which is the price recorded on the
        // manifest; the two may differ.
        l.valorOriginal = i.numero("venda");
        l.custo = i.numero("custo");
        l.linha = i.texto("linha");
        l.marca = i.texto("marca");
        l.tipoProduto = i.inteiro("Tipo_Produto");
        l.codigoDaUnidade = l.codigo;
        AcrescentarLinhaNaVenda(l);
        ++n;
    }
    // Refreshed once after the loop instead of per line, and not at all when nothing was appended.
    if (n > 0)
        tblvenda().Refresh();
    return n;
}

/*
 * Hands the product screens their data sets by component name, bound to the shared database. The
 * details pass through detalhe, which ties them to tblprod so that they follow its current
 * product, while tblcomposicao and tblcfop come straight from tabela with no master. These
 * accessors issue no Open themselves: Reabre does that and hooks the display texts, and
 * AbreQrLinhas and LigaExibicaoProdutos do their own opening.
 */
#include "products/ProductTables.h"

#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/udm.h"

namespace {

DataSet& tabela(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    return d.Tabela(QString::fromLatin1(componente), d.dbdados, QString::fromLatin1(tabela));
}

DataSet& detalhe(const char* componente, const char* nomeTabela, const char* chave = "codigo")
{
    DataSet& t = tabela(componente, nomeTabela);
    // Later calls find the master set and leave the link alone.
    if (!t.Master())
        t.SetMaster(&tblprod(), QStringLiteral("codigo"), QString::fromLatin1(chave));
    return t;
}

} // namespace

DataSet& tblprod1() { return detalhe("tblprod1", "prod1"); }
DataSet& tblprod2() { return detalhe("tblprod2", "prod2"); }
DataSet& tblprod3() { return detalhe("tblprod3", "prod3", "codigo_produto"); }
DataSet& tblprod4() { return detalhe("tblprod4", "prod4"); }
DataSet& tblprod7() { return detalhe("tblprod7", "prod7"); }
DataSet& tblprod9() { return detalhe("tblprod9", "prod9"); }
DataSet& tblcomposicao() { return tabela("tblcomposicao", "prod1"); }

DataSet& Reabre(DataSet& tabela)
{
    tabela.Close();
    tabela.Open();
    // The fields are made by the first opening and kept after it: hooked once.
    if (!tabela.property("qv_exibicao").toBool()) {
        LigaExibicao(tabela, tabela.TableName());
        tabela.setProperty("qv_exibicao", true);
    }
    return tabela;
}

DataSet& tblcfop() { return tabela("tblcfop", "cfop"); }

DataSet& AbreQrLinhas()
{
    DataSet& q = dm().qrlinhas;
    q.Close();
    q.SetSQL(QStringLiteral("select linha,count(linha) qtde from produtos where coalesce(linha,'')<>'' "
                            "group by linha order by linha"));
    q.Open();
    return q;
}

void LigaExibicaoProdutos()
{
    DataSet& t = tblprod();
    if (!t.Active())
        AbreTabela(t, QStringLiteral("apagado<>true"), QString());
    // The margem field doubles as the mark that the vocabulary is already hooked, so repeated
    // calls add nothing.
    if (!t.FindField(QStringLiteral("margem")))
        LigaExibicao(t, QStringLiteral("produtos"));
}

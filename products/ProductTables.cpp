#include "products/ProductTables.h"

#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/LookupTables.h"
#include "core/udm.h"

namespace {

DataSet& detalhe(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    DataSet& t = d.Tabela(QString::fromLatin1(componente), d.dbdados, QString::fromLatin1(tabela));
    if (!t.Master())
        t.SetMaster(&tblprod(), QStringLiteral("codigo"));
    return t;
}

} // namespace

DataSet& tblprod1() { return detalhe("tblprod1", "prod1"); }
DataSet& tblprod9() { return detalhe("tblprod9", "prod9"); }

DataSet& tblcfop()
{
    Tdm& d = dm();
    return d.Tabela(QStringLiteral("tblcfop"), d.dbdados, QStringLiteral("cfop"));
}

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
    if (!t.FindField(QStringLiteral("margem")))
        LigaExibicao(t, QStringLiteral("produtos"));
}

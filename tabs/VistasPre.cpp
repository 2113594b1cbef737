/*
 * Binds eleven datasets to the shop database and opens them with their display columns. The
 * constructor only sets table names, indexes, master links and the query text, so no view is
 * opened until Abrir runs. Abrir may be called as often as a screen needs fresh rows; the display
 * hooks go in on its first run only.
 */
#include "tabs/VistasPre.h"

#include "core/DisplayColumns.h"
#include "core/DisplayDataSet.h"
#include "core/udm.h"

namespace {

void tabela(DataSet& ds, const char* nome, const char* indice = nullptr)
{
    ds.SetDatabase(&dm().dbdados);
    ds.SetTableName(QLatin1String(nome));
    if (indice)
        ds.SetIndexName(QLatin1String(indice));
}

} // namespace

VistasPre::VistasPre()
{
    tabela(tblpre, "pre");
    tabela(tblpre1, "pre1");
    tblpre1.SetMaster(&tblpre, QStringLiteral("numero"));
    tabela(tblpre3, "pre3");
    tblpre3.SetMaster(&tblpre1, QStringLiteral("item"));
    tabela(tblpre2, "pre2");
    tblpre2.SetMaster(&tblpre, QStringLiteral("numero"));
    tabela(tblpre8, "pre8");
    tblpre8.SetMaster(&tblpre, QStringLiteral("numero"));
    tabela(tblpre11, "pre11");
    tabela(tblmesas, "locais");
    // A second view of the same table as tblpre, keyed by id3 so that it can follow the row of
    // tblmesas. It moves independently of tblpre.
    tabela(tblcomandas, "pre", "id3");
    tblcomandas.SetMaster(&tblmesas, QStringLiteral("local_mesa"), QStringLiteral("id3"));
    tabela(tblprodped, "pre1", "item");
    tabela(tblcartao_prevenda, "cartao_prevenda");
    qrpre10.SetDatabase(&dm().dbdados);
    qrpre10.SetSQL(QStringLiteral("select * from pre10"));
}

void VistasPre::Abrir()
{
    // Masters before their details.
    DataSet* ordem[] = {&tblpre,   &tblpre1,  &tblpre3,     &tblpre2,    &tblpre8,
                        &tblpre11, &tblmesas, &tblcomandas, &tblprodped, &tblcartao_prevenda,
                        &qrpre10};
    // A view already open is refreshed instead of opened again, so a repeated call reads new data
    // through the same datasets.
    for (DataSet* ds : ordem)
        ds->Active() ? ds->Refresh() : ds->Open();
    // The hooks stay on the datasets between calls, so later calls stop here and do not attach
    // them twice.
    if (ligadas_)
        return;
    ligadas_ = true;
    // The advances of the record on the row being shown.
    DataSet* pre = &tblpre;
    // Answers for one display column only; other names, a closed view or an empty one give an
    // empty value. It runs a query for the current row, so the total follows tblpre as it moves.
    const DisplayRow adiantamentos = [pre](const QString& nome) -> QVariant {
        if (nome != kDisplayAdvancesTotal || !pre->Active() || pre->IsEmpty())
            return {};
        return dm().dbdados.SelectValue(QStringLiteral("select sum(valor_entrada) from pre2 where numero=?"),
                                        {pre->FieldByName(QStringLiteral("numero")).Value()});
    };
    LigaExibicao(tblpre, QStringLiteral("pre"), adiantamentos);
    LigaExibicao(tblpre1, QStringLiteral("pre1"));
    LigaExibicao(tblpre2, QStringLiteral("pre2"));
    LigaExibicao(tblpre3, QStringLiteral("pre3"));
    LigaExibicao(tblpre8, QStringLiteral("pre8"));
    LigaExibicao(tblpre11, QStringLiteral("pre11"));
    LigaExibicao(tblmesas, QStringLiteral("locais"));
    LigaExibicao(tblcomandas, QStringLiteral("pre"));
    LigaExibicao(tblprodped, QStringLiteral("tblprodped"));
    LigaExibicao(tblcartao_prevenda, QStringLiteral("cartao_prevenda"));
    LigaExibicao(qrpre10, QStringLiteral("pre10"));
}

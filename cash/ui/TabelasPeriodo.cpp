/*
 * Builds and fills in-memory summary tables for display. A table goes once through its create
 * function and is then refilled by the matching fill function, which empties it, appends a row per
 * report entry and returns to the first row. The value lists follow the column order by position,
 * so a column added or moved in one function must change in the other too.
 */
#include "cash/ui/TabelasPeriodo.h"

#include "core/DataSet.h"
#include "core/NumberText.h"

namespace tabelasPeriodo {

void criar(DataSet& ds, const QList<ColunaMemoria>& colunas, const QStringList& moeda)
{
    for (const ColunaMemoria& c : colunas)
        ds.AddFieldDef(QLatin1String(c.nome), c.tipo, c.tamanho);
    ds.CreateTable();
    // Changes the text shown; the stored value stays a Float.
    for (const QString& c : moeda)
        ds.FieldByName(c).OnGetText = [](const Field& f) { return FormataValor(f.AsFloat()).trimmed(); };
}

void esvaziar(DataSet& ds)
{
    if (!ds.Active())
        ds.Open();
    while (!ds.IsEmpty()) {
        ds.First();
        ds.Delete();
    }
}

void acrescentar(DataSet& ds, const QVariantList& valores)
{
    ds.Append();
    // The shorter list sets the limit; null values are skipped and not written to their columns.
    for (int i = 0; i < valores.size() && i < ds.FieldCount(); ++i)
        if (!valores[i].isNull())
            ds.Fields(i).SetValue(valores[i]);
    ds.Post();
}

void criarTurnos(DataSet& ds)
{
    criar(ds,
          {{"turno", FieldType::Integer, 0},
           {"data_abertura", FieldType::Date, 0},
           {"hora_abertura", FieldType::Time, 0},
           {"terminal", FieldType::String, 40},
           {"valor", FieldType::Float, 0}},
          {QStringLiteral("valor")});
}

void preencherTurnos(DataSet& ds, const QList<TurnoPeriodo>& turnos)
{
    esvaziar(ds);
    // An invalid date or time goes in as null, which acrescentar skips.
    for (const TurnoPeriodo& t : turnos)
        acrescentar(ds, {t.turno, t.data_abertura.isValid() ? QVariant(t.data_abertura) : QVariant(),
                         t.hora_abertura.isValid() ? QVariant(t.hora_abertura) : QVariant(), t.terminal,
                         ColunaDaMoeda(t.valor)});
    ds.First();
}

void criarTipos(DataSet& ds)
{
    criar(ds, {{"desc_tipo", FieldType::String, 30}, {"qtde", FieldType::Integer, 0}, {"total", FieldType::Float, 0}},
          {QStringLiteral("total")});
}

void preencherTipos(DataSet& ds, const QList<TipoVendaReceitas>& tipos)
{
    esvaziar(ds);
    for (const TipoVendaReceitas& t : tipos)
        acrescentar(ds, {t.descricao, t.qtde, ColunaDaMoeda(t.total)});
    ds.First();
}

} // namespace tabelasPeriodo

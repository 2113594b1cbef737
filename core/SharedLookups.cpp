/*
 * Looks up payment forms, manifests and printers through data sets shared with other code, and
 * prints production guides. The two table lookups reopen the table and move its cursor, so the row
 * found stays current for the caller, and a row the caller was on is lost.
 */
#include "core/SharedLookups.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/EInOutError.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/udm.h"

int EventoDaForma(const QString& descricao)
{
    DataSet& t = tblforma();
    AbreTabela(t, QString(), t.IndexName());
    if (!LocalizaNaTabela(t, QStringLiteral("descricao"), descricao))
        return -1;
    return t.FieldByName(QStringLiteral("evento")).AsInteger();
}

QString SelecionaRomaneio(bool consulta)
{
    DataSet& q = dm().qru;
    q.Close();
    q.SetSQL(QStringLiteral("select numero from romaneio where finalizado<>true"));
    q.Open();
    // The picker is skipped only here: with no open manifest, with two or more, or without
    // `consulta`, it is shown.
    if (consulta && q.RecordCount() == 1)
        return q.FieldByName(QStringLiteral("numero")).AsString();
    const std::optional<int> numero = LookupScreens::pickManifest(consulta);
    return numero ? QString::number(*numero) : QString();
}

bool LocalizaImpressao(const QString& codigo)
{
    DataSet& t = tblimpressoes();
    AbreTabela(t, QString(), t.IndexName());
    return LocalizaNaTabela(t, QStringLiteral("codigo"), CodigoDoTexto(codigo));
}

void ImprimeGuiasProducao(const TLista_Guia_Producao& guias)
{
    QStringList falhas;
    for (const TGuia_Producao& guia : guias) {
        // The empty test comes first, so a guide without lines never reaches the printer and is
        // not counted as a failure.
        if (guia.linhas.isEmpty() || LookupScreens::printLines(guia.linhas, guia.impressora, guia.modelo_impressora))
            continue;
        // Two failed guides on one printer give two log lines but one name in the notice.
        if (!falhas.contains(guia.impressora))
            falhas << guia.impressora;
        try {
            GravaLogDiario(QStringLiteral("Guia de produção ") + guia.documento_nome
                           + QStringLiteral(" não impressa em ") + guia.impressora);
        } catch (const EInOutError&) {} // the log must not stop the other guides
    }
    // One notice for all: a kitchen that gets nothing must not go unnoticed.
    if (!falhas.isEmpty())
        LookupScreens::notice(QStringLiteral("Guias de produção não impressas em: ")
                              + falhas.join(QStringLiteral(", ")));
}

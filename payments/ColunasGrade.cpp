/*
 * Hides the grid columns whose field is not listed, titles and orders the others, and does it
 * again after each model reset.
 */
#include "payments/ColunasGrade.h"

#include "core/DataSetModel.h"

#include <QHeaderView>
#include <QTableView>

namespace {

void aplicar(QTableView& grade, DataSetModel& modelo, const QStringList& colunas)
{
    QStringList campos;
    for (const QString& c : colunas)
        campos << c.section(u'=', 0, 0).toLower();
    QHeaderView& cabecalho = *grade.horizontalHeader();
    // -1 stays for a listed field the model lacks, and the ordering loop skips it.
    std::vector<int> logicas(campos.size(), -1);
    for (int i = 0; i < modelo.columnCount(); ++i) {
        Field* f = modelo.fieldAt(i);
        const auto p = f ? campos.indexOf(f->FieldName().toLower()) : -1;
        grade.setColumnHidden(i, p < 0);
        if (p >= 0) {
            // Everything after the first '=' is the title, so a title may hold '=' itself.
            f->DisplayLabel = colunas[p].section(u'=', 1);
            logicas[static_cast<std::size_t>(p)] = i;
        }
    }
    // Going from left to right, a move leaves the positions already filled as they are.
    for (int p = 0; p < static_cast<int>(logicas.size()); ++p)
        if (logicas[static_cast<std::size_t>(p)] >= 0)
            cabecalho.moveSection(cabecalho.visualIndex(logicas[static_cast<std::size_t>(p)]), p);
}

} // namespace

void MostrarColunas(QTableView& grade, DataSetModel& modelo, const QStringList& colunas)
{
    aplicar(grade, modelo, colunas);
    QObject::connect(&modelo, &QAbstractItemModel::modelReset, &grade,
                     [&grade, &modelo, colunas] { aplicar(grade, modelo, colunas); });
}

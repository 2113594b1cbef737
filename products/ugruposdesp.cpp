/*
 * Lists the groups found in one of two tables with a count per group, and returns the one picked.
 * EscolherGrupoDespesa sets `tipo` and runs the form modally; showing it runs FormActivate, which
 * rebuilds the SQL of the data module's shared query, and the two button handlers then fill or
 * clear `grupo`. The launcher reads `grupo` once the modal run has ended.
 */
#include "products/ugruposdesp.h"

#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kGrupo = QStringLiteral("grupo");
const QString kQtde = QStringLiteral("qtde");

} // namespace

DataSet& qrgruposdesp() { return dm().Tabela(QStringLiteral("qrgruposdesp"), dm().dbdados, QString()); }

Tfrmgruposdesp::Tfrmgruposdesp(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmgruposdesp"), QStringLiteral("Grupos de despesas"),
                      QStringLiteral("Seleção de grupos"), false, QSize(560, 460))
{
    btvoltar->setText(QStringLiteral("ESC - Cancelar"));
    criaGrade(qrgruposdesp(), {{kGrupo, QStringLiteral("Descrição")}, {kQtde, QStringLiteral("Qtde Lcto")}});
    dbgrid->setObjectName(QStringLiteral("dbgridgrupos"));
}

void Tfrmgruposdesp::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmgruposdesp::FormActivate()
{
    grupo.clear();
    // A group typed empty is no group: it is not listed (nor NULL).
    const QString tabela = tipo == 1 ? QStringLiteral("perdas") : QStringLiteral("despesas");
    lbtitulo->setText(tipo == 1 ? QStringLiteral("Tipo de Saída de Estoque") : QStringLiteral("Grupo de Despesas"));
    DataSet& q = qrgruposdesp();
    // The query is shared and may still be open from an earlier pick with the other `tipo`, so it
    // is closed before its SQL changes.
    q.Close();
    q.SetSQL(QStringLiteral("select grupo,count(grupo) qtde from ") + tabela
             + QStringLiteral(" where grupo<>null and grupo<>'' group by grupo order by grupo"));
    q.Open();
    // The count shows as an amount ("3,00").
    q.FieldByName(kQtde).OnGetText = [](const Field& f) { return FormataValor(f.AsFloat()).trimmed(); };
    q.First();
    dbgrid->setFocus();
}

void Tfrmgruposdesp::btokClick()
{
    DataSet& q = qrgruposdesp();
    // With no rows this still accepts, and the caller gets an empty group, just as after a cancel.
    grupo = q.Active() && !q.IsEmpty() ? q.FieldByName(kGrupo).AsString() : QString();
    accept();
}

void Tfrmgruposdesp::btvoltarClick()
{
    grupo.clear();
    qrgruposdesp().Close();
    reject();
}

QString EscolherGrupoDespesa(int tipo)
{
    Tfrmgruposdesp form(ModalDialogs::mainWindow());
    // Has to precede exec: showing the form runs FormActivate, which picks the table from `tipo`.
    form.tipo = tipo;
    ModalDialogs::exec(form, {form.windowTitle(), QString::number(tipo)});
    return form.grupo;
}

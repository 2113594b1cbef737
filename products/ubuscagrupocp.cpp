/*
 * Offers the payables groups in an in-memory table and returns the one left current.
 * EscolherGrupoCP refills the table, answers by itself when there are fewer than two groups, and
 * otherwise runs the dialog. The dialog holds no answer of its own: the table's current row, or
 * its being filtered to nothing, carries the choice back.
 */
#include "products/ubuscagrupocp.h"

#include "core/DataSet.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "products/ContasPagar.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kDescricao = QStringLiteral("descricao");
const QString kQtde = QStringLiteral("qtde");

void semGrupo()
{
    currentSound().beep();
    MostraAlerta(QStringLiteral("Não foi definido nenhum grupo para contas a pagar !"), 0);
}

} // namespace

DataSet& tblgrupocp()
{
    // Lives as long as the application, as the data module's tables do.
    static DataSet* lista = [] {
        auto* t = new DataSet(QStringLiteral("tblgrupocp"), QCoreApplication::instance());
        t->AddFieldDef(kQtde, FieldType::Integer);
        // As wide as the group column, so no group is cut short.
        t->AddFieldDef(kDescricao, FieldType::String, 40);
        t->CreateTable();
        return t;
    }();
    return *lista;
}

Tfrmbuscagrupocp::Tfrmbuscagrupocp(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscagrupocp"), QStringLiteral("Seleção de grupo de contas a pagar"),
                      QStringLiteral("Seleção de grupos de CP"), false, QSize(560, 460))
{
    btvoltar->setText(QStringLiteral("ESC - Cancelar"));
    criaGrade(tblgrupocp(), {{kDescricao, QStringLiteral("Grupo de CP")}, {kQtde, QStringLiteral("Qtde Lcto")}});
}

void Tfrmbuscagrupocp::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscagrupocp::btokClick() { accept(); }

void Tfrmbuscagrupocp::btvoltarClick()
{
    // The filter is the cancel signal: it is meant to match no group, so EscolherGrupoCP finds the
    // list empty. It stays on the shared table until the next pick removes it.
    tblgrupocp().SetFilter(QStringLiteral("descricao='{{{{{{{'"));
    tblgrupocp().SetFiltered(true);
    reject();
}

QString EscolherGrupoCP()
{
    DataSet& lista = tblgrupocp();
    // The filter of an earlier cancel has to go before the emptying loop. With it on, the table
    // would look empty, the loop would stop at once and the old groups would remain beside the new
    // ones.
    lista.SetFiltered(false);
    lista.SetFilter(QString());
    if (!lista.Active())
        lista.Open();
    for (lista.First(); !lista.IsEmpty(); lista.First())
        lista.Delete();
    const QList<GrupoCP> grupos = GruposCP();
    // A single group whose name is empty counts as none and brings the notice too.
    if (grupos.size() < 2) {
        const QString grupo = grupos.isEmpty() ? QString() : grupos.front().grupo;
        if (grupo.isEmpty())
            semGrupo();
        return grupo;
    }
    for (const GrupoCP& g : grupos) {
        lista.Append();
        lista.FieldByName(kQtde).SetAsInteger(g.qtde);
        lista.FieldByName(kDescricao).SetAsString(g.grupo);
        lista.Post();
    }
    lista.First();
    Tfrmbuscagrupocp form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return lista.IsEmpty() ? QString() : lista.FieldByName(kDescricao).AsString();
}

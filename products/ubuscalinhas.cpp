/*
 * Lets the operator pick a product group from the shared query `qrlinhas`. The constructor opens
 * the query through FormActivate, btokClick copies the current row's group into `linha`, and
 * EscolherLinha returns that copy after the dialog ends.
 */
#include "products/ubuscalinhas.h"

#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "products/ProductTables.h"

Tfrmbuscalinhas::Tfrmbuscalinhas(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscalinhas"), QStringLiteral("Seleção de linha"),
                      QStringLiteral("Seleção de GRUPO"), false, QSize(520, 480))
{
    FormActivate();
    criaGrade(dm().qrlinhas, {{"linha", "Linha"}, {"qtde", "Qtde."}});
    // One click is enough to choose and close.
    connect(dbgrid, &QTableView::clicked, this, [this] { btokClick(); });
}

void Tfrmbuscalinhas::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscalinhas::FormActivate()
{
    linha.clear();
    AbreQrLinhas().First();
}

void Tfrmbuscalinhas::btokClick()
{
    DataSet& q = dm().qrlinhas;
    // The value is copied before the query is closed, as it comes from the current row. An empty
    // or closed query gives an empty group.
    linha = q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("linha")).AsString() : QString();
    q.Close();
    accept();
}

void Tfrmbuscalinhas::btvoltarClick()
{
    linha.clear();
    reject();
}

QString EscolherLinha()
{
    Tfrmbuscalinhas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.linha;
}

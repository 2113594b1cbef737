#include "products/ubuscacest.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/ModalDialogs.h"

Tfrmbuscacest::Tfrmbuscacest(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscacest"), QStringLiteral("Pesquisa CEST"),
                      QStringLiteral("PESQUISA NA TABELA DE CEST"), false)
{
    criaGrade(tblcest(), {{"CEST", "CEST"}, {"NCM", "NCM"}, {"CONTEUDO", "Descrição do ítem"}});
}

void Tfrmbuscacest::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    escolha.reset();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscacest::btokClick()
{
    DataSet& t = tblcest();
    if (!t.Active() || t.IsEmpty())
        return btvoltarClick();
    escolha = t.FieldByName(QStringLiteral("CEST")).AsString();
    accept();
}

void Tfrmbuscacest::btvoltarClick()
{
    escolha.reset();
    AbreTabela(tblcest(), QStringLiteral("cest='*******'"), tblcest().IndexName());
    reject();
}

std::optional<QString> EscolherCEST(DataSet&)
{
    Tfrmbuscacest form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.escolha;
}

#include "products/ubuscaanp.h"

#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/ui/ModalDialogs.h"

#include <QLineEdit>

Tfrmbuscaanp::Tfrmbuscaanp(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscaanp"), QStringLiteral("Tabela de códigos ANP"),
                      QStringLiteral("Tabela ANP"), true)
{
    criaGrade(tblanp(), {{"codigo", "Código"}, {"descricao", "Descrição"}});
    buscaPelaGrade(255);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
}

void Tfrmbuscaanp::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscaanp::FormActivate()
{
    ativado_ = true;
    escolha.reset();
    AbreTabela(tblanp(), QString(), QStringLiteral("descricao"), true);
    tblanp().First();
}

void Tfrmbuscaanp::edtbuscaChange()
{
    PesquisaIncremental(tblanp(), edtbusca->text(), QString(), {QStringLiteral("descricao")},
                        {QStringLiteral("descricao"), QStringLiteral("codigo")});
}

void Tfrmbuscaanp::btokClick()
{
    DataSet& t = tblanp();
    if (!t.Active() || t.IsEmpty())
        return btvoltarClick();
    escolha = t.FieldByName(QStringLiteral("codigo")).AsString();
    accept();
}

void Tfrmbuscaanp::btvoltarClick()
{
    escolha.reset();
    AbreTabela(tblanp(), QStringLiteral("codigo='*********'"), QStringLiteral("descricao"));
    reject();
}

std::optional<QString> BuscarANP()
{
    Tfrmbuscaanp form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.escolha;
}

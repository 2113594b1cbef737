#include "products/ubuscacfop.h"

#include "core/DataSet.h"
#include "core/ui/ModalDialogs.h"
#include "products/ProductTables.h"

#include <QLineEdit>

Tfrmbuscacfop::Tfrmbuscacfop(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmbuscacfop"), QStringLiteral("Cadastro de CFOP"),
                      QStringLiteral("Pesquisa em CFOP"), true)
{
    criaGrade(tblcfop(), {{"codigo", "Código"}, {"descricao", "Descrição"}});
    buscaPelaGrade(122);
    connect(edtbusca, &QLineEdit::textChanged, this, [this] { edtbuscaChange(); });
}

void Tfrmbuscacfop::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmbuscacfop::FormActivate()
{
    ativado_ = true;
    escolha.reset();
    DataSet& t = tblcfop();
    t.Close();
    t.SetFilter(filtro_origem);
    t.SetFiltered(!filtro_origem.isEmpty());
    t.Open();
    t.First();
}

void Tfrmbuscacfop::edtbuscaChange()
{
    PesquisaIncremental(tblcfop(), edtbusca->text(), filtro_origem, {QStringLiteral("descricao")},
                        {QStringLiteral("descricao"), QStringLiteral("codigo")});
}

void Tfrmbuscacfop::btokClick()
{
    DataSet& t = tblcfop();
    if (!t.Active() || t.IsEmpty())
        return btvoltarClick();
    escolha = t.FieldByName(QStringLiteral("codigo")).AsString();
    accept();
}

void Tfrmbuscacfop::btvoltarClick()
{
    escolha.reset();
    DataSet& t = tblcfop();
    t.Close();
    t.SetFilter(QStringLiteral("codigo='*****'"));
    t.SetFiltered(true);
    t.Open();
    reject();
}

std::optional<QString> BuscarCFOP(const QString& filtro_origem)
{
    Tfrmbuscacfop form(ModalDialogs::mainWindow());
    form.filtro_origem = filtro_origem;
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.escolha;
}

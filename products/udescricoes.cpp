/*
 * Fills a one-column in-memory grid from a list of texts and hands back the row the user confirms.
 * The list has to be set on the dialog before it is shown, because showEvent loads it through
 * FormActivate; the buttons then leave the answer in `linha`, which EscolherDescricao returns.
 */
#include "products/udescricoes.h"

#include "core/ui/ModalDialogs.h"

Tfrmdescricoes::Tfrmdescricoes(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmdescricoes"), QStringLiteral("Descrições adicionais do produto"),
                      QStringLiteral("Descrições opcionais"), false, QSize(700, 420))
{
    tbldescricoes.AddFieldDef(QStringLiteral("descricao"), FieldType::String, 120);
    tbldescricoes.CreateTable();
    criaGrade(tbldescricoes, {{"descricao", "Descrição"}});
}

void Tfrmdescricoes::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmdescricoes::FormActivate()
{
    linha.clear();
    if (!tbldescricoes.Active())
        tbldescricoes.Open();
    tbldescricoes.First();
    // FormActivate runs on each show, so rows from an earlier one are removed first; otherwise the
    // descriptions would appear twice.
    while (!tbldescricoes.IsEmpty())
        tbldescricoes.Delete();
    for (const QString& d : lista) {
        tbldescricoes.Append();
        tbldescricoes.FieldByName(QStringLiteral("descricao")).SetAsString(d);
        tbldescricoes.Post();
    }
    tbldescricoes.First();
}

void Tfrmdescricoes::btokClick()
{
    // With an empty list there is no row to read, and OK gives the same empty text as a cancel.
    linha = tbldescricoes.Active() && !tbldescricoes.IsEmpty()
                ? tbldescricoes.FieldByName(QStringLiteral("descricao")).AsString()
                : QString();
    accept();
}

void Tfrmdescricoes::btvoltarClick()
{
    linha.clear();
    reject();
}

QString EscolherDescricao(const QStringList& lista, int tipo)
{
    Tfrmdescricoes form(ModalDialogs::mainWindow());
    form.lista = lista;
    form.tipo = tipo;
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.linha;
}

/*
 * Shows the rows of `tblhistncm` below four read-only header fields and hands back the NCM and
 * CEST of the row confirmed. EscolherHistoricoNCM fills the header, runs the form modally and
 * copies the form's `ncm` and `cest` into the result. The table is read as it stands: nothing here
 * opens, filters or closes it.
 */
#include "products/uhistncm.h"

#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "core/SharedRecords.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmhistncm::Tfrmhistncm(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmhistncm"), QStringLiteral("Histórico de operações com NCM"),
                      QStringLiteral("HISTÓRICO DE NCM"), false, QSize(860, 520))
{
    edtbarra = ui::captionedField(this, "edtbarra", QStringLiteral("Código de Barras"), {12, 40, 150, 44},
                                  {.access = ui::Access::Shown});
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Descrição do produto"), {170, 40, 460, 44},
                                      {.access = ui::Access::Shown});
    edtncm =
        ui::captionedField(this, "edtncm", QStringLiteral("NCM"), {638, 40, 100, 44}, {.access = ui::Access::Shown});
    edtcest =
        ui::captionedField(this, "edtcest", QStringLiteral("CEST"), {746, 40, 100, 44}, {.access = ui::Access::Shown});
    criaGrade(tblhistncm(), {{"ncm", "NCM"},
                             {"cest", "CEST"},
                             {"qtde_vendas", "Vendas"},
                             {"qtde_unidades", "Un.Vendidas"},
                             {"descricao_operacao", "Descrição da Operação"}});
    dbgrid->setGeometry(corpo().adjusted(0, 46, 0, 0));
    btok->setText(QStringLiteral("ENTER - Confirmar"));
}

void Tfrmhistncm::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Starts from an empty choice, so whatever ends the dialog without a confirmed row returns
    // empty codes.
    ncm.clear();
    cest.clear();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmhistncm::btokClick()
{
    DataSet& t = tblhistncm();
    // Without a row both codes keep the empty value given in showEvent, yet the dialog is still
    // accepted; callers must test the codes themselves.
    if (t.Active() && !t.IsEmpty()) {
        ncm = t.FieldByName(QStringLiteral("ncm")).AsString();
        cest = t.FieldByName(QStringLiteral("cest")).AsString();
    }
    accept();
}

void Tfrmhistncm::btvoltarClick()
{
    ncm.clear();
    cest.clear();
    reject();
}

TNCM_CEST EscolherHistoricoNCM(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest)
{
    Tfrmhistncm form(ModalDialogs::mainWindow());
    form.edtbarra->setText(barra);
    form.edtdescricao->setText(descricao);
    form.edtncm->setText(ncm);
    form.edtcest->setText(cest);
    ModalDialogs::exec(form, {form.windowTitle(), barra});
    // These are the form's members, not the parameters of the same names: a cancel returns two
    // empty strings and not the codes passed in.
    return TNCM_CEST{form.ncm, form.cest};
}

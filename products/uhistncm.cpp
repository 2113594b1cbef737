#include "products/uhistncm.h"

#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "core/SharedRecords.h"
#include "core/ui/ModalDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* cabecalho(QWidget* form, const char* nome, const QString& rotulo, QRect onde)
{
    auto* l = new QLabel(rotulo, form);
    l->setGeometry(onde.x(), onde.y(), onde.width(), 18);
    auto* e = new QLineEdit(form);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(onde.x(), onde.y() + 18, onde.width(), 26);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

Tfrmhistncm::Tfrmhistncm(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmhistncm"), QStringLiteral("Histórico de operações com NCM"),
                      QStringLiteral("HISTÓRICO DE NCM"), false, QSize(860, 520))
{
    edtbarra = cabecalho(this, "edtbarra", QStringLiteral("Código de Barras"), {12, 40, 150, 44});
    edtdescricao = cabecalho(this, "edtdescricao", QStringLiteral("Descrição do produto"), {170, 40, 460, 44});
    edtncm = cabecalho(this, "edtncm", QStringLiteral("NCM"), {638, 40, 100, 44});
    edtcest = cabecalho(this, "edtcest", QStringLiteral("CEST"), {746, 40, 100, 44});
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
    ncm.clear();
    cest.clear();
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmhistncm::btokClick()
{
    DataSet& t = tblhistncm();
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
    return TNCM_CEST{form.ncm, form.cest};
}

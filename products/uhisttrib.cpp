/*
 * Lets the user pick one row of `tblhisttrib` and copies it, field by field, into a
 * THistorico_tributos. EscolherHistoricoTributos runs the form and returns its `retorno`, which
 * showEvent resets and btokClick fills. The `definido` flag set there marks a real choice. The
 * table is read as it stands and is not opened or closed here.
 */
#include "products/uhisttrib.h"

#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"

Tfrmhisttrib::Tfrmhisttrib(QWidget* parent)
    : QuadroDeEscolha(parent, QStringLiteral("frmhisttrib"), QStringLiteral("Histórico de tributos"),
                      QStringLiteral("HISTÓRICO DE TRIBUTOS"), false, QSize(1000, 500))
{
    criaGrade(tblhisttrib(), {{"qtde", "Qtde de ocorrências"},
                              {"barra", "Cód.Barras"},
                              {"ncm", "NCM"},
                              {"uf_origem", "UF.Orígem"},
                              {"uf_destino", "UF.Destino"},
                              {"mva", "MVA %"},
                              {"icms", "ICMS Inter."},
                              {"reducao", "Redução %"},
                              {"cest", "CEST"},
                              {"pST", "ICMS Retido %"},
                              {"vBCSTRet", "Base ICMS Retido"}});
}

void Tfrmhisttrib::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Dropping any earlier choice here means that closing the window by other means also returns
    // the reset record.
    retorno = THistorico_tributos{};
    dbgrid->setFocus();
    QDialog::showEvent(event);
}

void Tfrmhisttrib::btokClick()
{
    DataSet& t = tblhisttrib();
    // Checked first so that the barcode is not read from a closed or empty table: the `||` below
    // stops at a missing row.
    const bool temLinha = t.Active() && !t.IsEmpty();
    if (!temLinha || t.FieldByName(QStringLiteral("barra")).AsString().trimmed().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi selecionado nenhum item !"), 0);
        return;
    }
    // Values are copied out by field name while the row is current, so the result does not depend
    // on the cursor after the form closes.
    auto texto = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto numero = [&t](const char* c) { return t.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    retorno.definido = true;
    retorno.barra = texto("barra");
    retorno.uf_origem = texto("uf_origem");
    retorno.uf_destino = texto("uf_destino");
    retorno.mva = numero("mva");
    retorno.icms = numero("icms");
    retorno.reducao = numero("reducao");
    retorno.ncm = texto("ncm");
    retorno.cest = texto("cest");
    retorno.pST = numero("pST");
    retorno.vBCSTRet = numero("vBCSTRet");
    retorno.qtde = t.FieldByName(QStringLiteral("qtde")).AsInteger();
    accept();
}

void Tfrmhisttrib::btvoltarClick()
{
    retorno = THistorico_tributos{};
    reject();
}

THistorico_tributos EscolherHistoricoTributos()
{
    Tfrmhisttrib form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.retorno;
}

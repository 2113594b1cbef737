/*
 * Opens the picker dialogs and turns their outcome into a value, or stores it for the workstation.
 * The Busca and Seleciona functions only return the choice; the Escolher functions build on them,
 * write to the local database and return false when nothing was chosen, leaving the data as it
 * was. A model index of 7 is the one that may carry a custom model code, and the updates here keep
 * that pairing.
 */
#include "printing/ui/PrinterPickers.h"

#include "core/Database.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "printing/ui/PrinterPickerForms.h"

#include <QListWidget>
#include <QPrinterInfo>

namespace {

// Holds the replacement for Qt's printer list; while it is empty, ImpressorasInstaladas asks
// QPrinterInfo.
FonteImpressorasInstaladas& fonte()
{
    static FonteImpressorasInstaladas f;
    return f;
}

std::optional<int> ModeloDaImpressao(int impressao)
{
    const RowSet r =
        dm().dblocal.Select(QStringLiteral("select tiipo_de_impressora from impressoes where codigo=?"), {impressao});
    // A missing row is kept apart from a stored model, so EscolherModeloCustomPos can refuse it as
    // well.
    if (r.rows.empty())
        return std::nullopt;
    return r.rows.front().at(0).toInt();
}

} // namespace

void setImpressorasInstaladas(FonteImpressorasInstaladas f) { fonte() = std::move(f); }

std::vector<QString> ImpressorasInstaladas()
{
    if (fonte())
        return fonte()();
    std::vector<QString> out;
    for (const QString& nome : QPrinterInfo::availablePrinterNames())
        out.push_back(nome);
    return out;
}

// An empty result means either a cancelled search or OK without a selected printer; the caller
// cannot tell them apart.
QString BuscarImpressora(const QString& atual)
{
    Tfrmbuscaimpressoras form(ModalDialogs::mainWindow());
    form.porta_impressora = atual;
    ModalDialogs::exec(form, {form.windowTitle(), atual});
    return form.porta_impressora;
}

std::optional<int> BuscarModeloImpressora()
{
    Tfrmbuscamodelos form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    const int indice = form.impressoras->currentRow();
    // An accepted dialog can still have no current row, so the index is checked as well.
    if (form.result() != QDialog::Accepted || indice < 0)
        return std::nullopt;
    return indice;
}

std::optional<int> SelecionaModeloCustom()
{
    Tfrmmodelos form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    if (form.result() != QDialog::Accepted || !form.escolha)
        return std::nullopt;
    return form.escolha->first;
}

std::optional<ImpressoraEscolhida> SelecionaImpressoraProducao()
{
    Tfrmimpressoras form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    if (form.result() != QDialog::Accepted || !form.escolha)
        return std::nullopt;
    return ImpressoraEscolhida{form.escolha->first, form.escolha->second};
}

bool EscolherModeloImpressao(int impressao)
{
    const std::optional<int> indice = BuscarModeloImpressora();
    if (!indice)
        return false;
    // Only model 7 uses `modelo_custom`. Changing to another model, say from 7 to 4, sets it to
    // null so that no old custom code stays behind; picking 7 again keeps the code already stored.
    if (*indice == 7)
        dm().dblocal.Exec(QStringLiteral("update impressoes set tiipo_de_impressora=? where codigo=?"),
                          {*indice, impressao});
    else
        dm().dblocal.Exec(
            QStringLiteral("update impressoes set tiipo_de_impressora=?, modelo_custom=null where codigo=?"),
            {*indice, impressao});
    return true;
}

bool EscolherPadraoCustomEscPos()
{
    const std::optional<int> codigo = SelecionaModeloCustom();
    if (!codigo)
        return false;
    // Stored in the workstation's settings and not in an `impressoes` row, so no model is checked
    // first.
    PathSettings(dm().dblocal).set(PathField::nfce_impressora_padrao, *codigo);
    return true;
}

bool EscolherModeloCustomPos(int impressao)
{
    // Tested before the picker opens. A printing code without a row becomes -1 and is refused like
    // any model other than 7.
    if (ModeloDaImpressao(impressao).value_or(-1) != 7) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O modelo de impressora não pode ser customizada !"), 0);
        return false;
    }
    const std::optional<int> codigo = SelecionaModeloCustom();
    if (!codigo)
        return false;
    dm().dblocal.Exec(QStringLiteral("update impressoes set modelo_custom=? where codigo=?"), {*codigo, impressao});
    return true;
}

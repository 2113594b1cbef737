/*
 * Keeps one replaceable launcher for each of three screens and forwards calls to it, so that core
 * code can open a screen without depending on the subsystem that owns it. An unset launcher yields
 * an empty value, which callers read as "nothing chosen".
 */
#include "core/MakerScreens.h"

#include "core/GanchosDoNucleo.h"

namespace MakerScreens {

namespace {
DescriptionPicker descriptionPicker;
NcmHistoryForm ncmHistoryForm;
TaxHistoryForm taxHistoryForm;
} // namespace

// Installing again replaces the earlier launcher; an empty one puts the picker back to choosing
// nothing.
void InstalarSeletorDescricao(DescriptionPicker picker) { descriptionPicker = std::move(picker); }

QString pickDescription(const QStringList& lista, int tipo)
{
    return descriptionPicker ? descriptionPicker(lista, tipo) : QString();
}

void InstalarHistoricoNcm(NcmHistoryForm form) { ncmHistoryForm = std::move(form); }

TNCM_CEST showNcmHistory(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest)
{
    return ncmHistoryForm ? ncmHistoryForm(barra, descricao, ncm, cest) : TNCM_CEST{};
}

void InstalarHistoricoTributos(TaxHistoryForm form) { taxHistoryForm = std::move(form); }

THistorico_tributos showTaxHistory() { return taxHistoryForm ? taxHistoryForm() : THistorico_tributos{}; }

ListaDeGanchos ganchos()
{
    // The flags are read at the moment of the call, so a launcher installed later shows only in a
    // new list.
    return {
        {QStringLiteral("MakerScreens::InstalarSeletorDescricao"), bool(descriptionPicker)},
        {QStringLiteral("MakerScreens::InstalarHistoricoNcm"), bool(ncmHistoryForm)},
        {QStringLiteral("MakerScreens::InstalarHistoricoTributos"), bool(taxHistoryForm)},
    };
}

} // namespace MakerScreens

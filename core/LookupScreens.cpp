/*
 * Keeps one replaceable callback for each screen or device the core needs but does not own, and
 * forwards calls to it. An Instalar function stores the callback in a static slot, and the
 * matching opener calls it or returns an empty answer when the slot is empty; printing throws
 * instead. Installing again replaces the earlier callback. The slots carry no lock, so
 * installation should be finished before other threads call the openers. The ganchos list reports
 * which slots are filled.
 */
#include "core/LookupScreens.h"

#include "core/GanchosDoNucleo.h"

#include "fiscal/base/QvException.h"

namespace LookupScreens {
namespace {

// The type chosen as the template argument is the key: each distinct type gets its own static
// object, made empty on first use. Two hooks of the same type would share one slot, and the later
// installation would overwrite the earlier.
template <typename Hook> Hook& slot()
{
    static Hook hook;
    return hook;
}

// Tfrmbuscacli and Tfrmconscli share one signature: tag them apart.
struct SearchSlot {
    ClientPicker hook;
};
// A type of its own keeps InstalarConsultaCliente from replacing the search hook, although both
// hold a ClientPicker.
struct InquirySlot {
    ClientPicker hook;
};
struct NoticeSlot {
    Notice hook;
};

} // namespace

void InstalarSeletorCest(CestPicker picker) { slot<CestPicker>() = std::move(picker); }
std::optional<QString> pickCest(DataSet& tblcest)
{
    return slot<CestPicker>() ? slot<CestPicker>()(tblcest) : std::nullopt;
}

void InstalarBuscaCliente(ClientPicker picker) { slot<SearchSlot>().hook = std::move(picker); }
void InstalarConsultaCliente(ClientPicker picker) { slot<InquirySlot>().hook = std::move(picker); }
ClienteEscolhido searchClient(const PedidoCliente& pedido)
{
    return slot<SearchSlot>().hook ? slot<SearchSlot>().hook(pedido) : ClienteEscolhido{};
}
ClienteEscolhido inquireClient(const PedidoCliente& pedido)
{
    return slot<InquirySlot>().hook ? slot<InquirySlot>().hook(pedido) : ClienteEscolhido{};
}

void InstalarTelaReceita(ReceitaForm form) { slot<ReceitaForm>() = std::move(form); }
void InstalarTelaSefaz(SefazForm form) { slot<SefazForm>() = std::move(form); }
TCadastro_cliente showReceitaForm(const QString& cnpj)
{
    return slot<ReceitaForm>() ? slot<ReceitaForm>()(cnpj) : TCadastro_cliente{};
}
TCadastro_cliente showSefazForm(const QString& cnpj, const QString& uf)
{
    return slot<SefazForm>() ? slot<SefazForm>()(cnpj, uf) : TCadastro_cliente{};
}

void InstalarConfirmacaoEntrega(DeliveryConfirmation form) { slot<DeliveryConfirmation>() = std::move(form); }
void showDeliveryConfirmation(const QString& cliente, const QString& endereco)
{
    if (slot<DeliveryConfirmation>())
        slot<DeliveryConfirmation>()(cliente, endereco);
}

void InstalarSeletorRomaneio(ManifestPicker picker) { slot<ManifestPicker>() = std::move(picker); }
std::optional<int> pickManifest(bool consulta)
{
    return slot<ManifestPicker>() ? slot<ManifestPicker>()(consulta) : std::nullopt;
}

void InstalarImpressoraLinhas(LinePrinter printer) { slot<LinePrinter>() = std::move(printer); }
bool printLines(const QStringList& linhas, const QString& porta, const QString& modelo)
{
    // A missing printer is an error and not a quiet false, so lines meant for paper are not lost
    // unnoticed.
    if (!slot<LinePrinter>())
        throw qvfiscal::EQvException("Nenhuma impressora de texto instalada");
    return slot<LinePrinter>()(linhas, porta, modelo);
}

void InstalarAviso(Notice n) { slot<NoticeSlot>().hook = std::move(n); }
void notice(const QString& texto)
{
    if (slot<NoticeSlot>().hook)
        slot<NoticeSlot>().hook(texto);
}

ListaDeGanchos ganchos()
{
    // Tests each slot at the time of the call, so the answer is a snapshot. A hook added above
    // needs its own entry here, or it goes unreported.
    return {
        {QStringLiteral("LookupScreens::InstalarSeletorCest"), bool(slot<CestPicker>())},
        {QStringLiteral("LookupScreens::InstalarBuscaCliente"), bool(slot<SearchSlot>().hook)},
        {QStringLiteral("LookupScreens::InstalarConsultaCliente"), bool(slot<InquirySlot>().hook)},
        {QStringLiteral("LookupScreens::InstalarTelaReceita"), bool(slot<ReceitaForm>())},
        {QStringLiteral("LookupScreens::InstalarTelaSefaz"), bool(slot<SefazForm>())},
        {QStringLiteral("LookupScreens::InstalarConfirmacaoEntrega"), bool(slot<DeliveryConfirmation>())},
        {QStringLiteral("LookupScreens::InstalarSeletorRomaneio"), bool(slot<ManifestPicker>())},
        {QStringLiteral("LookupScreens::InstalarImpressoraLinhas"), bool(slot<LinePrinter>())},
        {QStringLiteral("LookupScreens::InstalarAviso"), bool(slot<NoticeSlot>().hook)},
    };
}

} // namespace LookupScreens

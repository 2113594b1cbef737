/*
 * Holds the one table of printing functions shared by its callers, reports which of them are
 * filled, and builds expanded-print text with them. The table starts with its functions empty and
 * is filled in place through the returned reference. The two text helpers look the functions up
 * again at each call, so they also work before anything is installed and then return text without
 * tags.
 */
#include "pos/ServicosImpressao.h"

#include "core/TextRoutines.h"
#include "pos/GanchosDoPdv.h"

ServicosImpressao& servicosImpressao()
{
    // Built on the first call, whichever caller comes first, so start-up code can fill it without
    // depending on static initialization order.
    static ServicosImpressao s;
    return s;
}

// The flags are a snapshot: a list taken before the functions are installed keeps saying false. A
// function added to the struct is reported only once it has a row here.
ListaDeGanchos GanchosDaImpressaoDoPdv()
{
    const ServicosImpressao& s = servicosImpressao();
    return {
        {QStringLiteral("servicosImpressao().ImprimirComprovanteVenda"), bool(s.ImprimirComprovanteVenda)},
        {QStringLiteral("servicosImpressao().ImprimirTextoComCabecalho"), bool(s.ImprimirTextoComCabecalho)},
        {QStringLiteral("servicosImpressao().ImprimirLinhas"), bool(s.ImprimirLinhas)},
        {QStringLiteral("servicosImpressao().AbrirGavetaDinheiro"), bool(s.AbrirGavetaDinheiro)},
        {QStringLiteral("servicosImpressao().ConfigurarImpressoraTexto"), bool(s.ConfigurarImpressoraTexto)},
        {QStringLiteral("servicosImpressao().LarguraImpressora"), bool(s.LarguraImpressora)},
        {QStringLiteral("servicosImpressao().LarguraImpressoraExpandida"), bool(s.LarguraImpressoraExpandida)},
        {QStringLiteral("servicosImpressao().TagAtivaExpandido"), bool(s.TagAtivaExpandido)},
        {QStringLiteral("servicosImpressao().TagDesativaExpandido"), bool(s.TagDesativaExpandido)},
        {QStringLiteral("servicosImpressao().TagGuilhotina"), bool(s.TagGuilhotina)},
        {QStringLiteral("servicosImpressao().TagCodigoBarras"), bool(s.TagCodigoBarras)},
        {QStringLiteral("servicosImpressao().ImprimirCarne"), bool(s.ImprimirCarne)},
        {QStringLiteral("servicosImpressao().ImprimirRomaneioEntrega"), bool(s.ImprimirRomaneioEntrega)},
        {QStringLiteral("servicosImpressao().ImprimirComprovanteCancelamento"),
         bool(s.ImprimirComprovanteCancelamento)},
        {QStringLiteral("servicosImpressao().ImprimirGuiaProducaoVenda"), bool(s.ImprimirGuiaProducaoVenda)},
        {QStringLiteral("servicosImpressao().ImprimeCupomPedido"), bool(s.ImprimeCupomPedido)},
        {QStringLiteral("servicosImpressao().CriarCamposEtiqueta"), bool(s.CriarCamposEtiqueta)},
        {QStringLiteral("servicosImpressao().EtiquetadoraGrafica"), bool(s.EtiquetadoraGrafica)},
        {QStringLiteral("servicosImpressao().Etiquetadora"), bool(s.Etiquetadora)},
        {QStringLiteral("servicosImpressao().EtiquetaPromocao"), bool(s.EtiquetaPromocao)},
    };
}

QString TextoExpandido(const QString& texto)
{
    const ServicosImpressao& s = servicosImpressao();
    // Each tag is tested on its own, and a missing one becomes an empty string.
    const QString liga = s.TagAtivaExpandido ? s.TagAtivaExpandido(QString(), QString()) : QString();
    const QString desliga = s.TagDesativaExpandido ? s.TagDesativaExpandido(QString(), QString()) : QString();
    return liga + texto + desliga;
}

QString CentralizadoExpandido(const QString& texto)
{
    const ServicosImpressao& s = servicosImpressao();
    // With no width function installed, the text is centred in 24.
    const int largura = s.LarguraImpressoraExpandida ? s.LarguraImpressoraExpandida(QString(), QString()) : 24;
    // Centring comes before the tags are added, so their characters do not count towards the
    // width.
    return TextoExpandido(Centraliza(texto, largura));
}

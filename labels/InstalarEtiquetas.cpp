/*
 * Plugs the label screens into the rest of the program by storing callbacks, so callers reach them
 * through `servicosImpressao()` and the printer port hook. The port lambda reads the settings on
 * each call, so a printer chosen later is used without installing again.
 */
#include "labels/InstalarEtiquetas.h"

#include "labels/ConfigEtiquetadora.h"
#include "labels/PaginaEtiquetas.h"
#include "labels/uetiquetadora.h"
#include "labels/uetiquetadoragrafica.h"
#include "pos/ServicosImpressao.h"
#include "printing/TextPrinting.h"
#include "settings/uconfigdados.h"

void InstalarEtiquetas()
{
    servicosImpressao().EtiquetadoraGrafica = [](const QList<EtiquetaProduto>& linhas) {
        ExibirEtiquetadoraGrafica(linhas);
    };
    servicosImpressao().Etiquetadora = [](int produto, int origem, int qtde) {
        AbrirEtiquetadora(produto, origem, std::nullopt, qtde);
    };
    // A promotion label passes its `numero` where the plain call above passes `std::nullopt`, with
    // the origin fixed at 1.
    servicosImpressao().EtiquetaPromocao = [](int produto, int numero) { AbrirEtiquetadora(produto, 1, numero); };
    InstalarPortaEtiquetadora([] {
        // "Generica" is what the label settings start with when their file is
        // missing: no printer chosen yet.
        const QString porta = tbletiquetadora().etq_impressora_porta.trimmed();
        return porta == QStringLiteral("Generica") ? QString() : porta;
    });
    Tfrmconfigdados::InstalarPagina(QStringLiteral("tsetiquetas"),
                                    [](Tfrmconfigdados& form) -> SettingsPage* { return new PaginaEtiquetas(form); });
}

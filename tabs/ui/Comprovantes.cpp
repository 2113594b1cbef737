/*
 * Prints or previews a saved tab, quote or order from its number alone, reading the layout setting
 * anew on each call. Quotes and orders share one chooser, which receives the text printer as a
 * function and the voucher's title; the tab extract has its own switch, because layout 1 gets a
 * refusal there instead of a page.
 */
#include "tabs/ui/Comprovantes.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/report/PrintJob.h"
#include "platform/sound/Sound.h"
#include "printing/DocumentosVenda.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"
#include "tabs/ExtratoComanda.h"
#include "tabs/uqrpre_canhoto.h"

#include <functional>

namespace {

int layout() { return PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo); }

void pagina(qint64 numero, const QString& titulo)
{
    Tqrpre_canhoto relatorio(numero, titulo);
    qvreport::PrintOptions opcoes;
    // Set for the layout 1 vouchers and for PreviaOrcamento alike, since both come through here.
    opcoes.preview = true;
    qvreport::showOrPrint(relatorio.Paginas(), opcoes);
}

// Layouts 0 and 2: the text document; 1: the page voucher.
void comprovante(qint64 numero, const std::function<void(int)>& texto, const QString& titulo)
{
    switch (layout()) {
    case 0:
    // The text documents take an int, so the number has to fit in 32 bits.
    case 2: texto(static_cast<int>(numero)); break;
    case 1: pagina(numero, titulo); break;
    default: break;
    }
}

} // namespace

void ImprimirExtratoComanda(qint64 numero)
{
    switch (layout()) {
    case 0:
    case 2: ImprimirExtratoComandaTexto(numero); break;
    case 1:
        currentSound().beep();
        MostraAlerta(QStringLiteral("Impressão de comanda, não suportada na ipressora configurada!"), 0);
        break;
    default: break;
    }
}

void ImprimirExtratoComandaTexto(qint64 numero)
{
    // Set up first: the width the lines are laid out for is read after this.
    ConfigurarImpressoraTexto(99);
    const QStringList linhas = LinhasExtratoComanda(numero, LarguraImpressora());
    // An extract without lines ends here, before the operator is asked anything.
    if (linhas.isEmpty())
        return;
    int via = 1;
    QString pergunta = QStringLiteral("Deseja imprimir o extrato da comanda ?!");
    // The first question carries no number; `via` rises before it enters the text, so accepting
    // twice and then declining shows the plain question, "2ª" and "3ª", and prints two copies.
    while (MostraAlerta(pergunta, 1)) {
        ImprimirTextoComCabecalho(linhas, true);
        pergunta = QStringLiteral("Imprimir a %1ª via do extrato da comanda ?!").arg(++via);
    }
}

void ImprimirComprovanteOrcamento(qint64 numero)
{
    comprovante(numero, &ImprimirOrcamento, QStringLiteral("ORCAMENTO Nr.:"));
}

void ImprimirComprovantePedido(qint64 numero)
{
    comprovante(numero, &ImprimirPedidoEncomenda, QStringLiteral("PEDIDO Nr.:"));
}

void PreviaOrcamento(qint64 numero) { pagina(numero, QStringLiteral("ORCAMENTO Nr.:")); }

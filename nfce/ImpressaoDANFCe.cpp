#include "nfce/ImpressaoDANFCe.h"

#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "printing/TextPrinting.h"

#include <QFile>

#include <exception>

using namespace qvfiscal;

namespace {

constexpr int kLarguraBobinaPadrao = 280;
const char* const kMascaraTresCasas = "###,###,###,##0.000";

// The print-out registered under `nome`; a program without the print-out
// library has none, which is an error of the installation.
template <class Impresso> Impresso& ImpressoRegistrado(const char* nome)
{
    auto* impresso = dynamic_cast<Impresso*>(RegistroImpressosFiscais::Impresso(nome));
    if (!impresso)
        throw std::logic_error(std::string("Impresso não registrado: ") + nome);
    return *impresso;
}

// The roll width of layouts 0 and 2: the setting, or 280 when it is empty.
int LarguraBobina(const PathSettings& path)
{
    return path.isEmpty(PathField::NFCE_DANFCe_Largura_Bobina) ? kLarguraBobinaPadrao
                                                               : path.get(PathField::NFCE_DANFCe_Largura_Bobina);
}

// What layouts 0 and 1 share, and the quantities and unit values with
// three decimals on the component of this print.
void OpcoesComuns(TQvNFeDANFCEClass& d, const TributosAproximados& tributos)
{
    TCasasDecimais& casas = d.CasasDecimais();
    casas.SetqCom(3);
    casas.SetvUnCom(3);
    casas.MaskqCom = kMascaraTresCasas;
    casas.MaskvUnCom = kMascaraTresCasas;
    d.Sistema = kTituloEdicao;
    d.vTribFed = tributos.federal;
    d.vTribEst = tributos.estadual;
    d.vTribMun = tributos.municipal;
    d.ChaveTributos = SistemaSettings(dm().dbdados).get(SistemaField::ibpt_chave).toStdString();
}

// Layouts 0 and 1: the report engine's roll or sheet, previewed when asked.
void ImprimirRelatorio(TQvNFeDANFCEClass& d, const PathSettings& path)
{
    d.MostraPreview = path.get(PathField::nfce_preview);
    d.SetTipoDANFE(tiNFCe);
    // Passed unchecked: a missing file prints no logo.
    const QString logo = path.get(PathField::NFCE_Pasta_Arquivo_LOGO).trimmed();
    d.Logo = logo.isEmpty() ? std::string() : QFile::encodeName(ArquivoNaPastaDoPrograma(logo)).toStdString();
}

void MarcarNotasNFCe(TQvNFe& nfce)
{
    TNotasFiscais& notas = nfce.NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        notas.Items(i).NFe().Ide.tpImp = tiNFCe;
}

// Layout 0: the roll through the report engine, on the terminal's printer.
void ImprimirBobina(TQvNFe& nfce, const PathSettings& path, const TributosAproximados& tributos)
{
    auto& d = ImpressoRegistrado<TQvNFeDANFCEClass>("danfece");
    nfce.SetDANFE(&d);
    OpcoesComuns(d, tributos);
    ImprimirRelatorio(d, path);
    d.Impressora = path.get(PathField::nfce_porta_40).toStdString();
    d.LarguraBobina = LarguraBobina(path);
    MarcarNotasNFCe(nfce);
    nfce.NotasFiscais().Imprimir();
}

} // namespace

TributosAproximados TributosDaNotaMontada()
{
    if (!HasTerminalState())
        return {};
    const TerminalState& t = terminal();
    return {t.valor_trib_fed, t.valor_trib_est, t.valor_trib_mun};
}

void ImprimirDANFCe(const TributosAproximados& tributos)
{
    const PathSettings path(dm().dblocal); // read now: the screen may have changed it
    const bool imprimir =
        !path.get(PathField::NFCE_Perguntar_Para_Imprimir) || MostraAlerta(QStringLiteral("Imprimir a NFCe ?!"), 1);
    const bool gavetaGuilhotina = path.get(PathField::NFCE_Acionar_Gaveta_Guilhotina);
    if (imprimir) {
        TQvNFe& nfce = dmfiscal().nfce();
        switch (path.get(PathField::NFCE_danfce_modelo)) {
        case 0: ImprimirBobina(nfce, path, tributos); break;
        case 1: {
            auto& d = ImpressoRegistrado<TQvNFeDANFCEClass>("danfeceqr");
            nfce.SetDANFE(&d);
            OpcoesComuns(d, tributos);
            ImprimirRelatorio(d, path);
            MarcarNotasNFCe(nfce);
            nfce.NotasFiscais().Imprimir();
            break;
        }
        case 2: {
            // No receipt printer set: printer bytes would go nowhere; the
            // roll goes through the report, which opens on the preview when
            // the system has no printer either.
            if (path.get(PathField::nfce_porta_40).trimmed().isEmpty()) {
                ImprimirBobina(nfce, path, tributos);
                break;
            }
            auto& d = ImpressoRegistrado<TQvNFeDANFeESCPOS>("danfece_ESC_POS");
            if (!d.PosPrinter())
                throw std::logic_error("Impressora do DANFCe não associada");
            qvescpos::PosPrinter& impressora = *d.PosPrinter();
            nfce.SetDANFE(&d);
            OpcoesComuns(d, tributos);
            impressora.DeviceBaud = LinhaSerialDoTerminal().velocidade;
            impressora.LinhasEntreCupons = path.get(PathField::NFCE_avanco_impressora_ESC_POS);
            impressora.EspacoEntreLinhas = 50;
            qvescpos::Modelo modelo;
            if (ModeloDoIndice(path.get(PathField::NFCE_modelo_impressora_ESC_POS).trimmed().toInt(), modelo))
                impressora.setModelo(modelo);
            d.LarguraBobina = LarguraBobina(path);
            const QString arquivo = ProgramFolder::file(QStringLiteral("danfce.txt"));
            impressora.Porta = arquivo;
            qvescpos::PaginaCodigo pagina;
            if (PaginaDoIndice(IndicePaginaCodigoDoTerminal(), pagina))
                impressora.setPaginaCodigo(pagina);
            {
                DriverAtivo ativo(impressora);
                nfce.NotasFiscais().Imprimir();
            }
            ReceiptPrinterHooks::ImprimirArquivoRaw(arquivo, QString());
            break;
        }
        default: break;
        }
        if (gavetaGuilhotina)
            ReceiptPrinterHooks::CortarPapelImpressora();
    }
    if (gavetaGuilhotina)
        ReceiptPrinterHooks::AbrirGavetaDinheiro();
}

bool ImprimirDANFCeEmitida()
{
    try {
        ImprimirDANFCe(TributosDaNotaMontada());
        return true;
    } catch (const std::exception& e) {
        const QString motivo = QString::fromUtf8(e.what());
        try {
            GravaLogDiario(QStringLiteral("ERRO AO IMPRIMIR A NFCE: ") + motivo);
        } catch (const std::exception&) {
            // The log's folder may be missing: the operator is still told.
        }
        MostraAlerta(QStringLiteral("Erro ao imprimir a NFCe: ") + motivo, 0);
        return false;
    }
}

/*
 * Turns the print options of a fiscal document into settings of the report layer. The methods are
 * static and share no state: each works from its arguments and returns a result or changes the
 * report or item passed by reference. For a logo, CarregarLogo fills the image while AjustarLogo
 * sets its fit and box. A bad PDF path ends in an exception, a logo that cannot be read only in a
 * false return.
 */
#include "fiscal/printouts/QvDFeReportFortes.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/PageModel.h"
#include "platform/report/TextMeasure.h"

#include <QFileInfo>
#include <QImage>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace qvfiscal {

qvreport::PrintOptions TDFeReportFortes::AjustarReport(const TQvDFeReport& AConfig)
{
    qvreport::PrintOptions o;
    o.progress = AConfig.MostraStatus;
    o.preview = AConfig.MostraPreview;
    // Preview wins over the print dialog. With no positive number of copies, printer and copies
    // keep the defaults of PrintOptions.
    o.setup = AConfig.MostraSetup && !AConfig.MostraPreview;
    if (AConfig.NumCopias() > 0) {
        o.printer = QString::fromStdString(AConfig.Impressora);
        o.copies = AConfig.NumCopias();
    }
    return o;
}

qreal TDFeReportFortes::FatorEscala(const TQvDFeReport& AConfig)
{
    // A zero or negative NovaEscala counts as no change, even with AlterarEscalaPadrao set.
    if (!AConfig.AlterarEscalaPadrao || AConfig.NovaEscala <= 0)
        return 1;
    return AConfig.NovaEscala / qvreport::kReportDpi;
}

void TDFeReportFortes::AjustarMargem(qvreport::Report& FReport, const TQvDFeReport& AConfig)
{
    FReport.marginTopMm = AConfig.MargemSuperior;
    FReport.marginBottomMm = AConfig.MargemInferior;
    FReport.marginLeftMm = AConfig.MargemEsquerda;
    FReport.marginRightMm = AConfig.MargemDireita;
}

std::string TDFeReportFortes::AjustarFiltroPDF(const TQvDFeReport&, const std::string& AFile)
{
    std::string arquivo = Trim(AFile);
    if (arquivo.empty())
        throw std::runtime_error("Erro ao gerar PDF. Arquivo não informado");
    std::string pasta = PastaDoArquivo(arquivo);
    if (pasta.empty()) {
        arquivo = PastaDoExecutavel() + arquivo;
    } else {
        std::error_code erro;
        // The error_code form does not throw on a file system failure. Its outcome is not read,
        // because the folder may already exist; the is_directory test decides.
        std::filesystem::create_directories(pasta, erro);
        if (!std::filesystem::is_directory(pasta))
            throw std::runtime_error("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
    }
    return arquivo;
}

bool TDFeReportFortes::CarregarLogo(qvreport::ReportItem& ALogoImage, const std::string& ALogo)
{
    ALogoImage.image = QImage();
    const std::string logo = Trim(ALogo);
    if (logo.empty())
        return false;
    const QString nome = QString::fromStdString(logo);
    QImage imagem;
    // Image data is never a file name (and may hold NUL bytes).
    const bool podeSerArquivo = logo.find('\0') == std::string::npos && logo.find('\n') == std::string::npos;
    // The file test uses the trimmed name, but the data branch reads the untrimmed ALogo, since
    // trimming could remove bytes of the image. Text that is neither a file nor an image leaves a
    // null image.
    if (podeSerArquivo && QFileInfo(nome).isFile())
        imagem.load(nome);
    else
        imagem.loadFromData(QByteArray::fromStdString(ALogo));
    ALogoImage.image = imagem;
    return !imagem.isNull();
}

void TDFeReportFortes::AjustarLogo(qvreport::ReportItem& ALogoImage, const TExpandeLogoMarcaConfig& c)
{
    // Dimensionar takes precedence when Esticar is set too.
    if (c.Dimensionar)
        ALogoImage.fit = qvreport::ImageFit::Scale;
    else if (c.Esticar)
        ALogoImage.fit = qvreport::ImageFit::Stretch;
    else
        ALogoImage.fit = qvreport::ImageFit::None;
    // With no positive value the box of the layout stays.
    if (c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0)
        ALogoImage.rect = QRectF(c.Esquerda, c.Topo, c.Largura, c.Altura);
}

void TDFeReportFortes::DiminuirFonteSeNecessario(qvreport::ReportItem& ARLMemo, int TamanhoMinimo)
{
    const qreal minimo = std::max(1, TamanhoMinimo);
    // The text is measured as a single line. From 9 px with a minimum of 6, at most three steps
    // are taken, and the text may still be too wide at the end.
    while (ARLMemo.font.pixelSize > minimo
           && qvreport::textWidth(qvreport::reportFont(ARLMemo.font), ARLMemo.text) > ARLMemo.rect.width())
        ARLMemo.font.pixelSize -= 1;
}

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& AText, int AWidth,
                                                    const qvreport::FontSpec& AFonte)
{
    const int tamanho = static_cast<int>(Utf8Length(AText));
    if (AWidth <= 0)
        return EspalharColunas(AText, tamanho - 1);
    const QFont fonte = qvreport::reportFont(AFonte);
    // The loop stops at the first column count that reaches AWidth, and the one before it is used.
    // If a text of 20 characters starts at 21 columns and reaches the width at 30, it is spread
    // over 29.
    int colunas = tamanho + 1;
    // A safety bound: a width no spacing can reach stops at twice the pixels.
    while (colunas < tamanho + 1 + 2 * AWidth
           && qvreport::textWidth(fonte, QString::fromStdString(EspalharColunas(AText, colunas))) < AWidth)
        ++colunas;
    return EspalharColunas(AText, colunas - 1);
}

} // namespace qvfiscal

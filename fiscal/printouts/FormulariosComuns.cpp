/*
 * Supplies the building blocks of the A4 forms: changes to a finished report design, placement of
 * barcode and watermark, and texts derived from a note. AplicarFamilia and CodigoCentrado modify
 * the object they are given, while the others return a new value. The message and caption texts
 * depend on the emission type and on the answer code in procNFe.
 */
#include "fiscal/printouts/FormulariosComuns.h"

#include "fiscal/nfe/NFe.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/report/Barcodes.h"

#include <algorithm>
#include <cmath>

namespace qvfiscal::formularios {

QString NomeDaFamilia(TNomeFonte nome)
{
    switch (nome) {
    case nfCourierNew: return QStringLiteral("Courier New");
    case nfArial: return QStringLiteral("Arial");
    // Leaves the switch for the final return, which also covers a value outside the enumeration.
    case nfTimesNewRoman: break;
    }
    return QStringLiteral("Times New Roman");
}

void AplicarFamilia(qvreport::Report& relatorio, TNomeFonte nome)
{
    const QString familia = NomeDaFamilia(nome);
    const auto aplicar = [&](std::list<qvreport::Band>& bandas) {
        for (qvreport::Band& b : bandas)
            for (qvreport::ReportItem& i : b.items) {
                if (i.kind != qvreport::ItemKind::Label && i.kind != qvreport::ItemKind::Memo)
                    continue;
                i.font.family = familia;
                // One point is 96 / 72, about 1.33 px. The size is reduced in place, so a second
                // call on the same report would shrink the text again.
                if (nome == nfCourierNew)
                    i.font.pixelSize -= Pontos(1);
            }
    };
    aplicar(relatorio.bands);
    for (qvreport::SubDetail& s : relatorio.subDetails)
        aplicar(s.bands);
}

void CodigoCentrado(qvreport::ReportItem& item, const std::string& digitos, bool alargar)
{
    item.kind = qvreport::ItemKind::Image;
    item.fit = qvreport::ImageFit::Stretch;
    item.smooth = false;
    item.image = qvreport::code128(QString::fromStdString(digitos));
    // With no image there is no width to divide by below, so the item keeps its design box.
    if (item.image.isNull())
        return;
    const QRectF caixa = item.rect;
    // Whole pixels per module keep the bar widths in proportion. A 200 px code in a 450 px box
    // gets floor(2.25) = 2, so it is 400 px wide with 25 px blank on each side. In a 150 px box
    // the factor is held at 1: the code is squeezed to 150 px, or takes 200 px with `alargar`.
    const qreal modulo = std::max<qreal>(1, std::floor(caixa.width() / item.image.width()));
    const qreal largura = alargar ? item.image.width() * modulo : std::min(caixa.width(), item.image.width() * modulo);
    item.rect = QRectF(caixa.center().x() - largura / 2, caixa.top(), largura, caixa.height());
}

qvreport::PageItem MarcaDagua(const QImage& imagem, const QRectF& caixa, const QString& nome)
{
    qvreport::PageItem marca;
    marca.kind = qvreport::PageItemKind::Image;
    marca.name = nome;
    QSizeF tamanho = imagem.size();
    tamanho.scale(caixa.size(), Qt::KeepAspectRatio);
    // The rectangle is built at the origin and then moved, so only its size matters here. A 200 x
    // 100 picture in a 400 x 400 box becomes 400 x 200, with 100 px free above and below.
    marca.rect = QRectF(QPointF(), tamanho);
    marca.rect.moveCenter(caixa.center());
    marca.image = imagem;
    return marca;
}

QString MemoDoEmitente(const TNFe& nota, TQvNFeDANFeRL& danfe)
{
    const TEmit& e = nota.Emit;
    return QString::fromStdString(danfe.ManterNomeImpresso(e.xNome, e.xFant) + "\n" + EnderecoEmUmaLinha(e.EnderEmit)
                                  + "\n" + "CNPJ: " + TextoCNPJouCPF(e.CNPJCPF) + " IE: " + e.IE);
}

QString MemoDoDestinatario(const TNFe& nota)
{
    const TDest& d = nota.Dest;
    return QString::fromStdString(d.xNome + "\n" + EnderecoEmUmaLinha(d.EnderDest) + "\n"
                                  + "CPF/CNPJ: " + TextoCNPJouCPF(d.CNPJCPF) + " IE: " + d.IE);
}

std::string RuaENumero(const std::string& rua, const std::string& nro)
{
    return rua + (nro == "0" || nro.empty() ? std::string() : ", " + nro);
}

QString MensagemDoDestinatario(const TNFe& nota, bool cancelada)
{
    QString texto;
    if (nota.Ide.tpAmb == taHomologacao)
        texto = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    // A code of zero skips this whole block, so `cancelada` alone does not produce the cancelled
    // message.
    const int cStat = nota.procNFe.cStat;
    if (cStat > 0) {
        if (cancelada || cStat == 101 || cStat == 151 || cStat == 155)
            texto = QStringLiteral("NF-e CANCELADA");
        if (cStat == 110)
            texto = QStringLiteral("NF-e DENEGADA");
        // An answer outside the known codes replaces whatever was chosen above, even the cancelled
        // text, with its own reason. Code 100 is in the list so that an authorised note keeps an
        // empty message, or the homologation one.
        if (cStat != 100 && cStat != 101 && cStat != 110 && cStat != 151 && cStat != 155)
            texto = QString::fromStdString(nota.procNFe.xMotivo);
    }
    if (nota.Ide.tpEmis == teContingencia || nota.Ide.tpEmis == teFSDA)
        texto = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    return texto;
}

QString LegendaDoProtocolo(const TNFe& nota, const QString& padrao)
{
    // In the other emission types the answer code is not consulted, so the caller's caption stands
    // even for code 100.
    if (nota.Ide.tpEmis != teNormal && nota.Ide.tpEmis != teSCAN)
        return padrao;
    switch (nota.procNFe.cStat) {
    case 100: return QStringLiteral("Protocolo de Autorização");
    case 101:
    case 151:
    case 155: return QStringLiteral("Protocolo de Homologação de Cancelamento");
    case 110: return QStringLiteral("Protocolo de Denegação de Uso");
    default: return padrao;
    }
}

QString TextoDoProtocolo(TQvNFe* componente, const TNFe& nota, const std::string& protocolo)
{
    if (!protocolo.empty())
        return QString::fromStdString(protocolo);
    const TDateTime recebido = HoraComoNaNota(componente, nota, nota.procNFe.dhRecbto, "dhRecbto");
    // A TDateTime of zero stands for no receipt time; formatting it would print a meaningless
    // date.
    return QString::fromStdString(nota.procNFe.nProt + " "
                                  + (recebido == 0 ? std::string() : TextoDataHoraBr(recebido)));
}

} // namespace qvfiscal::formularios

/*
 * Holds the setters and number formats that the fiscal print-outs share. The two path setters
 * split what they are given, so a full path handed to either ends up as a folder in FPathPDF and a
 * file name in FNomeDocumento. PathPDF builds the folder anew at each call, and a derived report
 * can redirect it through CalcularPathPDF. The formatters pick the caller's mask or one made from
 * the decimal count.
 */
#include "fiscal/services/QvDFeReport.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/TextoImpressao.h"

#include <algorithm>
#include <cmath>

namespace qvfiscal {

void TCasasDecimais::SetqCom(int v) { FqCom = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { FvUnCom = std::clamp(v, 0, 10); }
void TCasasDecimais::SetAliquota(int v) { FAliquota = std::clamp(v, 0, 4); }

TQvDFeReport::TQvDFeReport() : Sistema(kCreditoPadraoImpressos) {}

TQvDFeReport::~TQvDFeReport() = default;

void TQvDFeReport::SetNumCopias(int v)
{
    if (v >= 0)
        FNumCopias = v;
}

void TQvDFeReport::SetNomeDocumento(const std::string& valor)
{
    if (valor == FNomeDocumento)
        return;
    std::string nome = Trim(valor);
    const std::string pasta = PastaDoArquivo(nome);
    if (!pasta.empty()) {
        FPathPDF = PastaComBarra(pasta);
        nome = NomeDoArquivo(nome);
    }
    // A text that is only a folder has already changed FPathPDF by now; just the document name
    // stays as it was.
    if (nome.empty())
        return;
    if (ExtensaoDoArquivo(nome).empty())
        nome += ".pdf";
    FNomeDocumento = nome;
}

std::string TQvDFeReport::PathPDF()
{
    std::string pasta = Trim(FPathPDF);
    if (pasta.empty())
        pasta = PastaDoExecutavel() + "pdf/";
    // The slash is put back here because an override of CalcularPathPDF may return a folder
    // without one.
    if (UsaSeparadorPathPDF)
        pasta = PastaComBarra(CalcularPathPDF(pasta));
    return pasta;
}

void TQvDFeReport::SetPathPDF(const std::string& valor)
{
    if (valor == FPathPDF)
        return;
    std::string pasta = Trim(valor);
    std::string arquivo;
    if (!ExtensaoDoArquivo(pasta).empty()) {
        arquivo = NomeDoArquivo(pasta);
        pasta = PastaDoArquivo(pasta);
    }
    if (!pasta.empty())
        FPathPDF = PastaComBarra(pasta);
    // Only the bare name is passed on, so SetNomeDocumento finds no folder in it and leaves
    // FPathPDF alone.
    if (!arquivo.empty())
        SetNomeDocumento(arquivo);
}

std::string TQvDFeReport::CalcularPathPDF(const std::string& aInitialPath) { return aInitialPath; }

std::string TQvDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais)
{
    // The fraction keeps the sign: 2.5 gives 0.5 and takes the mask, -2.5 gives -0.5 and does not
    // unless forced.
    const double fracao = dValor - std::trunc(dValor);
    if (fracao > 0 || dForcarDecimais) {
        const std::string mascara = FCasasDecimais.Formato == tdetMascara
                                        ? FCasasDecimais.MaskqCom
                                        : MascaraComDecimais(FCasasDecimais.qCom(), true);
        return TextoValorBr(dValor, mascara);
    }
    // A whole (or negative) value without forcing: its shortest decimal text.
    std::string t = FloatToStr(dValor);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::string TQvDFeReport::FormatarValorUnitario(double dValor)
{
    return TextoValorBr(dValor, FCasasDecimais.Formato == tdetMascara
                                    ? FCasasDecimais.MaskvUnCom
                                    : MascaraComDecimais(FCasasDecimais.vUnCom(), true));
}

std::string TQvDFeReport::FormatarAliquota(double dValor)
{
    return TextoValorBr(dValor, FCasasDecimais.Formato == tdetMascara
                                    ? FCasasDecimais.MaskAliquota
                                    : MascaraComDecimais(FCasasDecimais.Aliquota(), true));
}

} // namespace qvfiscal

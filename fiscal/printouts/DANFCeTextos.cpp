/*
 * Composes note texts as plain strings or lists of lines, leaving fonts and positions to the
 * layouts. Address parts are trimmed and joined without gaps, and the line-break mark is replaced
 * inside each text, so one list entry may span several printed lines.
 */
#include "fiscal/printouts/DANFCeTextos.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/TextoImpressao.h"

namespace qvfiscal::danfce {

namespace {

// Blank parts add no separator: {"Rua A ", "", "10"} gives "Rua A 10".
std::string JuntaComBrancos(std::initializer_list<std::string> partes)
{
    std::string t;
    for (const std::string& p : partes) {
        const std::string v = Trim(p);
        if (!v.empty())
            t += (t.empty() ? "" : " ") + v;
    }
    return t;
}

} // namespace

std::string NumeroNota(const TNFe& nfe, bool formatar)
{
    return formatar ? ZerosAEsquerda(nfe.Ide.nNF, 9) : std::to_string(nfe.Ide.nNF);
}

std::string EnderecoConsumidor(const TDest& d)
{
    const TEnderDest& e = d.EnderDest;
    return JuntaComBrancos({e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun});
}

QString ComQuebras(const std::string& texto, const std::string& quebra)
{
    QString t = QString::fromStdString(texto);
    // The guard matters because QString::replace with an empty search text would insert a line
    // break around every character.
    if (!quebra.empty())
        t.replace(QString::fromStdString(quebra), QStringLiteral("\n"));
    return t;
}

QStringList LinhasObservacoes(const TNFe& nfe, bool infContr, const std::string& quebra)
{
    QStringList l;
    if (infContr)
        for (int i = 0; i < nfe.InfAdic.obsCont.Count(); ++i)
            l << ComQuebras(nfe.InfAdic.obsCont[i].xCampo + ": " + nfe.InfAdic.obsCont[i].xTexto, quebra);
    if (!nfe.InfAdic.infCpl.empty())
        l << ComQuebras(nfe.InfAdic.infCpl, quebra);
    const TEntrega& e = nfe.Entrega;
    // The street decides whether the delivery block appears at all; a name or municipality alone
    // does not bring it up.
    if (!e.xLgr.empty()) {
        l << QStringLiteral("INFORMAÇÕES SOBRE A ENTREGA");
        if (!e.xNome.empty())
            l << QString::fromStdString(e.xNome);
        const std::string endereco = JuntaComBrancos({e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun, e.UF});
        if (!endereco.empty())
            l << QString::fromStdString(endereco);
    }
    return l;
}

} // namespace qvfiscal::danfce

/*
 * Decides what marks a note as a return and moves its goods in stock. The CFOP table supplies the
 * return codes; a built note whose finality is return gets its nature and its items' CFOP
 * rewritten from them, with the substitution test choosing between two code endings. Stock works
 * from the stored rows instead: the document's flags tell whether the verdict was already applied,
 * and a sign made from direction and verdict is applied to the item quantities.
 */
#include "nfe55/DevolucaoNFe.h"

#include "core/Database.h"
#include "core/TabelaCFOP.h"
#include "core/TextRoutines.h"
#include "core/ValoresNFe.h"
#include "fiscal/nfe/NFe.h"
#include "nfe55/LeituraNFe.h"

#include <QSet>

using namespace qvfiscal;

namespace {

using leituranfe::Q;
using leituranfe::S;
using leituranfe::Verdadeiro;

const QSet<QString>& CodigosDeDevolucao()
{
    // Built on the first call and kept for the life of the program, so a later change to the table
    // is not seen. Accents and case are dropped before the search, so "Devolução" and "DEVOLUCAO"
    // both match.
    static const QSet<QString> codigos = [] {
        QSet<QString> c;
        for (const CodigoCFOP& linha : TabelaCFOP())
            if (RemoveAcentos(linha.descricao).contains(QStringLiteral("devolucao"), Qt::CaseInsensitive))
                c.insert(linha.codigo);
        return c;
    }();
    return codigos;
}

bool Substituicao(const TICMS& icms)
{
    // The CSOSN is looked at first; the CST counts when the CSOSN is not one of these four.
    switch (icms.CSOSN) {
    case csosn201:
    case csosn202:
    case csosn203:
    case csosn500: return true;
    default: break;
    }
    switch (icms.CST) {
    case cst10:
    case cst30:
    case cst60:
    case cst70: return true;
    default: return false;
    }
}

} // namespace

bool CfopDeDevolucao(const QString& cfop) { return CodigosDeDevolucao().contains(cfop.trimmed()); }

QString CfopDaDevolucao(const QString& cfop, bool substituicao)
{
    if (CfopDeDevolucao(cfop))
        return cfop.trimmed();
    // The first figure carries direction and state, so it is kept: 6102 becomes 6202, or 6411
    // under substitution.
    return cfop.trimmed().left(1) + (substituicao ? QStringLiteral("411") : QStringLiteral("202"));
}

QString NaturezaDaDevolucao(const QString& natOp, bool entrada)
{
    if (RemoveAcentos(natOp).contains(QStringLiteral("devolucao"), Qt::CaseInsensitive))
        return natOp;
    return entrada ? QStringLiteral("DEVOLUCAO DE VENDA") : QStringLiteral("DEVOLUCAO DE COMPRA");
}

void AjustarNotaDeDevolucao(TNFe& nota)
{
    if (nota.Ide.finNFe != fnDevolucao)
        return;
    nota.Ide.natOp = S(NaturezaDaDevolucao(Q(nota.Ide.natOp), nota.Ide.tpNF == tnEntrada));
    for (int i = 0; i < nota.Det.Count(); ++i) {
        TDetCollectionItem& det = nota.Det[i];
        det.Prod.CFOP = S(CfopDaDevolucao(Q(det.Prod.CFOP), Substituicao(det.Imposto.ICMS)));
    }
}

void MovimentarEstoqueDaDevolucao(Database& banco, int numero, EstoqueDaDevolucao verdito)
{
    const RowSet nfe =
        banco.Select(QStringLiteral("select finNFe,tpNF,enviada,cancelada from nfe where numero=?"), {numero});
    if (nfe.rows.empty() || CodigoNFe(nfe.rows.front().value(0)) != 1)
        return;
    const Row& r = nfe.rows.front();
    const bool enviada = Verdadeiro(r.value(2));
    const bool cancelada = Verdadeiro(r.value(3));
    const bool autorizada = verdito == EstoqueDaDevolucao::Autorizada;
    // Both tests read the flags as they were before this verdict. If the caller marked the row
    // first, the authorization would find it sent, the cancellation would find it cancelled, and
    // no stock would move.
    if (autorizada ? enviada : (!enviada || cancelada))
        return;
    // An entry brings the goods in; undoing it takes them out again.
    const bool entrada = CodigoNFe(r.value(1)) == 1;
    // An authorized entry gives +1 and an authorized exit -1; cancelling swaps them, so a
    // cancelled exit gives +1.
    const double sinal = entrada == autorizada ? 1.0 : -1.0;
    const RowSet itens = banco.Select(
        QStringLiteral("select codigo,qtde from nfe1 where numero=? and codigo is not null order by qv_id"), {numero});
    for (const Row& item : itens.rows) {
        // A package moves its units on the unit product, as a sale does.
        const RowSet pacote =
            banco.Select(QStringLiteral("select codigo_da_composicao,qtde from prod1 where codigo=? order by qv_id"),
                         {item.value(0)});
        // The first `prod1` row decides. With 12 units in a package, 3 returned packages move 36
        // units of the unit product; a null unit count is taken as 1.
        const bool emPacote = !pacote.rows.empty() && !pacote.rows.front().value(0).isNull();
        const QVariant produto = emPacote ? pacote.rows.front().value(0) : item.value(0);
        const double unidades =
            emPacote && !pacote.rows.front().value(1).isNull() ? pacote.rows.front().value(1).toDouble() : 1.0;
        // In SQL null plus a number is null, so an unset stock must become 0 before the addition
        // or the movement would be lost.
        banco.Exec(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null"), {produto});
        banco.Exec(QStringLiteral("update produtos set qtde=qtde+? where codigo=?"),
                   {sinal * item.value(1).toDouble() * unidades, produto});
    }
}

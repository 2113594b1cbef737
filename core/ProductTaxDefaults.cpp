/*
 * Chooses a product's tax codes from its own values and the shop's defaults. doBanco supplies the
 * defaults from a per-thread copy of the settings row, and the caller hands them to
 * ResolveTributos, which touches no database and keeps no state.
 */
#include "core/ProductTaxDefaults.h"

#include "core/SettingsRow.h"
#include "core/TableVersion.h"

namespace {

// The old engine stored an empty text as NULL: blanks count as nothing.
bool vazio(const QString& s) { return s.trimmed().isEmpty(); }

// Returns a reference to one of its arguments, so the result must be copied before a temporary
// passed in dies, as the assignment to r.pis_cofins does.
const QString& primeiro(const QString& a, const QString& b) { return vazio(a) ? b : a; }

} // namespace

PadroesTributarios PadroesTributarios::doBanco(Database& banco)
{
    // Every item line asks: the row is read again only once it may have
    // changed (the test the settings rows' own cache makes).
    thread_local struct {
        TableVersionStamp versao;
        PadroesTributarios padroes;
    } lidos;
    // Taken before the row is read: a change that lands in between leaves the older stamp on the
    // copy, and the next call reads again.
    const TableVersionStamp versao = TableVersionOf(banco, QStringLiteral("confignf"));
    if (lidos.versao != versao) {
        lidos.versao = TableVersionStamp{}; // until the whole row is read
        const ConfignfSettings c(banco);
        PadroesTributarios& p = lidos.padroes;
        p.NCM_Padrao = c.get(ConfignfField::NCM_Padrao).trimmed();
        p.NFCe_CSOSN_Com_ST = c.get(ConfignfField::NFCe_CSOSN_Com_ST).trimmed();
        p.NFCe_CSOSN_Sem_ST = c.get(ConfignfField::NFCe_CSOSN_Sem_ST).trimmed();
        p.NFCe_CSOSN_Produtos_Com_ANP = c.get(ConfignfField::NFCe_CSOSN_Produtos_Com_ANP).trimmed();
        p.NFCe_CFOP_Com_ST = c.get(ConfignfField::NFCe_CFOP_Com_ST).trimmed();
        p.NFCe_CFOP_Sem_ST = c.get(ConfignfField::NFCe_CFOP_Sem_ST).trimmed();
        p.NFCe_CFOP_Produtos_Com_ANP = c.get(ConfignfField::NFCe_CFOP_Produtos_Com_ANP).trimmed();
        p.PIS_COFINS_CST = c.get(ConfignfField::PIS_COFINS_CST).trimmed();
        // Set last, so a read that throws halfway does not pass off a mixture of old and new
        // values as current.
        lidos.versao = versao;
    }
    return lidos.padroes;
}

TributosResolvidos ResolveTributos(const TributosDoProduto& produto, const PadroesTributarios& padroes, bool anpNoIcms)
{
    TributosResolvidos r;
    const bool comCest = !vazio(produto.cest);
    const bool comAnp = !vazio(produto.anp);

    r.ncm = produto.ncm.trimmed();
    if (r.ncm.isEmpty())
        r.ncm = vazio(padroes.NCM_Padrao) ? QStringLiteral("00000000") : padroes.NCM_Padrao;

    // A CEST outranks an ANP code here, and the ANP code counts only if the caller asked for it.
    if (!vazio(produto.cst_icms))
        r.icms = produto.cst_icms.trimmed();
    else if (comCest)
        r.icms = padroes.NFCe_CSOSN_Com_ST;
    else if (anpNoIcms && comAnp)
        r.icms = padroes.NFCe_CSOSN_Produtos_Com_ANP;
    else
        r.icms = padroes.NFCe_CSOSN_Sem_ST;

    // For the CFOP the ANP code counts only together with a CEST, the reverse of the ICMS rule. A
    // product with both and no codes of its own gets NFCe_CSOSN_Com_ST but
    // NFCe_CFOP_Produtos_Com_ANP.
    if (!vazio(produto.cfop))
        r.cfop = produto.cfop.trimmed();
    else if (comCest)
        r.cfop = comAnp ? padroes.NFCe_CFOP_Produtos_Com_ANP : padroes.NFCe_CFOP_Com_ST;
    else
        r.cfop = padroes.NFCe_CFOP_Sem_ST;

    r.pis_cofins = primeiro(produto.cst_pis_cofins.trimmed(), padroes.PIS_COFINS_CST);
    // The shop's default may be blank too, so the result is tested again.
    if (vazio(r.pis_cofins))
        r.pis_cofins = QStringLiteral("07");
    return r;
}

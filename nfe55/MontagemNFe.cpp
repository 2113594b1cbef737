/*
 * Builds the complete NF-e of one stored document inside the shared fiscal engine. It reads the
 * settings and the document's header, adds a note to the engine's list, fills the header groups,
 * maps the items and then derives totals, payments and billing before the engine generates the
 * note. The order counts: the recipient step may override the final consumer flag set by the
 * identification step, and the totals are sums over items that must already be mapped and
 * adjusted. The totals routine can also be called by itself on a note whose items are filled.
 */
#include "nfe55/MontagemNFe.h"

#include "core/ClientLookups.h"
#include "core/DocumentChecks.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/TextRoutines.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/HoraFiscal.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/ReformaTributaria.h"
#include "nfce/ResponsavelTecnico.h"
#include "nfe55/DevolucaoNFe.h"
#include "nfe55/ItemTax.h"
#include "nfe55/ItensNFe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "nfe55/LeituraNFe.h"

using namespace qvfiscal;

namespace {

using leituranfe::S;
// Expects a text already reduced to digits. A CEP of 01000-000 arrives as "01000000" and becomes
// 1000000, without its leading zero.
int Numero(const QString& numerais) { return numerais.isEmpty() ? 0 : numerais.toInt(); }
using leituranfe::Verdadeiro;

using leituranfe::Inteiro;

// A date column that must hold a date: its absence raises the conversion error.
QDate DataObrigatoria(const QVariant& valor)
{
    const QDate d = valor.toDate();
    if (!d.isValid())
        throw EQvException(S(QStringLiteral("'%1' não é uma data válida").arg(valor.toString())));
    return d;
}

// A street number: "0" when the address has none.
std::string NumeroDoEndereco(const QString& nro) { return nro.trimmed().isEmpty() ? "0" : S(nro); }

// The street, number, complement, district and municipality of an address
// group (issuer, recipient, the other place).
template <class Endereco>
void PreencherEndereco(Endereco& e, const QString& xLgr, const std::string& nro, const QString& xCpl,
                       const QString& xBairro, const QString& cidade, const QString& uf)
{
    // A template because the address groups are separate types that merely share these field
    // names.
    e.xLgr = S(xLgr);
    e.nro = nro;
    e.xCpl = S(xCpl);
    e.xBairro = S(xBairro);
    // The municipality's code is looked up from the city's name and state, so both must be spelt
    // as the lookup knows them.
    e.cMun = CodigoDaCidade(cidade, uf);
    e.xMun = S(cidade);
    e.UF = S(uf);
}

// "yy-mm" as "yymm".
std::string AnoMes(const QString& aamm) { return S(aamm.mid(0, 2) + aamm.mid(3, 2)); }

// One object builds one note. `Montar` settles the settings, `saida_` and `reforma_` before it
// calls the steps that read them.
class MontagemNFe {
public:
    explicit MontagemNFe(int numero) : numero_(numero), sistema_(dm().dbdados), confignf_(dm().dbdados) {}

    NFeMontada Montar();

private:
    void Referencias(TNFe& n);
    void Identificacao(TNFe& n, const LinhaLida& nfe);
    void Emitente(TNFe& n);
    void Destinatario(TNFe& n, const LinhaLida& nfe);
    static void LocalDeEntrega(TNFe& n, const LinhaLida& nfe);
    static void Transporte(TNFe& n, const LinhaLida& nfe);
    static void InformacoesAdicionais(TNFe& n, const LinhaLida& nfe);
    std::vector<ParcelaNFe> Parcelas() const;

    int numero_;
    SistemaSettings sistema_;
    ConfignfSettings confignf_;
    bool saida_ = true;
    bool reforma_ = false;
};

NFeMontada MontagemNFe::Montar()
{
    sistema_.reload();
    confignf_.reload();
    const Leitura nfeLida = Ler(QStringLiteral("select * from nfe where numero=?"), {numero_});
    // Stops before the engine's list is touched, so an unknown number leaves no empty note behind.
    if (nfeLida.rs.rows.empty())
        throw EQvException(S(QStringLiteral("NF-e de número interno %1 não encontrada.").arg(numero_)));
    const LinhaLida nfe = nfeLida.primeira();
    const Leitura composic = Ler(QStringLiteral("select * from composic"));
    reforma_ = ReformaTributariaAtiva();

    saida_ = CodigoNFe(nfe.valor("tpNF")) == 0;
    ContextoItensNFe itens;
    itens.prefixoCFOP = PrefixoCFOPNFe(nfe.valor("tpNF"), nfe.texto("uf"), sistema_.get(SistemaField::uf));

    ConfigurarNFe();
    // A reference into the engine's list: the steps below all write on the very note that
    // `GerarNFe` later works on. An error in a later step does not take it out of the list here.
    TNFe& n = dmfiscal().nfe().NotasFiscais().Add().NFe();
    Referencias(n);
    Identificacao(n, nfe);
    Emitente(n);
    Destinatario(n, nfe);
    LocalDeEntrega(n, nfe);

    itens.ufNota = nfe.texto("uf").trimmed();
    itens.ufEmitente = sistema_.get(SistemaField::uf).trimmed();
    itens.ieNota = nfe.texto("ie");
    itens.tributosTransparencia = Verdadeiro(nfe.valor("tributos_transparencia_fiscal"));
    itens.vFreteNota = nfe.centavos("Total_ICMSTot_vFrete");
    itens.vOutroNota = nfe.centavos("Total_ICMSTot_vOutro");
    itens.simples = confignf_.get(ConfignfField::modalidade) < 1;
    // Reads the three context fields filled just above, so it has to stay after them.
    itens.consumidorOutraUF = ConsumidorDeOutraUF(itens.ieNota, itens.ufNota, itens.ufEmitente);
    itens.naoDistribuirDespFrete = confignf_.get(ConfignfField::NFe_Nao_Distribuir_DESP_FRETE);
    itens.reforma = reforma_;
    const LinhaLida gas = composic.primeira();
    itens.pGLP = gas.numero("pGLP");
    itens.pGNn = gas.numero("pGNn");
    itens.pGNi = gas.numero("pGNi");
    // The row order gives the items their numbers and so decides which one carries freight that is
    // not shared out.
    const Leitura linhas = Ler(QStringLiteral("select * from nfe1 where numero=?") + OrdemDasLinhasNFe(), {numero_});
    const Currency naoCobrado = MapearItensNFe(n, linhas, itens);
    // Runs between the mapping and the totals, so that whatever it changes on the items is
    // counted.
    AjustarNotaDeDevolucao(n);

    // `TotalizarNFe` adds to these fields, so they must start from zero.
    n.Total.ICMSTot = TICMSTot{};
    Transporte(n, nfe);
    InformacoesAdicionais(n, nfe);
    ResponsavelTecnicoNaNota(dmfiscal().nfe(), n);
    // The uncharged value goes in separately because it lowers the billing but not the note's
    // total.
    TotalizarNFe(n, Parcelas(), naoCobrado, reforma_);
    dmfiscal().nfe().NotasFiscais().GerarNFe();
    return {n, naoCobrado};
}

void MontagemNFe::Referencias(TNFe& n)
{
    const Leitura refs = Ler(QStringLiteral("select * from nfe4 where numero=?") + OrdemDasLinhasNFe(), {numero_});
    for (const Row& r : refs.rs.rows) {
        const LinhaLida ref = refs.linha(r);
        // The type picks the kind of document referred to: 0 a rural producer's note, 1 a fiscal
        // printer coupon, 2 a paper note, 3 the access key of an NF-e. A row of another type adds
        // no reference.
        switch (CodigoNFe(ref.valor("tipo"))) {
        case 0: {
            TRefNFP& p = n.Ide.NFref.New().RefNFP;
            // A stored "-1" becomes 0, so no negative state code reaches the note.
            p.cUF = ref.texto("cUF").trimmed() == u"-1" ? 0 : Inteiro(ref.texto("cUF"));
            p.AAMM = AnoMes(ref.texto("AAMM"));
            p.CNPJCPF = S(SomenteNumeros(ref.texto("CNPJCPF")));
            p.IE = S(SomenteNumeros(ref.texto("IE")));
            p.modelo = S(ref.texto("modelo"));
            p.serie = Inteiro(ref.texto("serie"));
            p.nNF = Inteiro(ref.texto("nNF"));
            break;
        }
        case 1: {
            TRefECF& e = n.Ide.NFref.New().RefECF;
            // An unlisted number keeps the model the reference was created with, while an empty or
            // unreadable text reads as 0 and so gives 2B.
            switch (Inteiro(ref.texto("ECF_modelo"))) {
            case 0: e.modelo = ECFModRef2B; break;
            case 1: e.modelo = ECFModRef2C; break;
            case 2: e.modelo = ECFModRef2D; break;
            default: break;
            }
            e.nECF = S(ref.texto("ECF_nECF"));
            e.nCOO = S(ref.texto("ECF_nCOO"));
            break;
        }
        case 2: {
            TRefNF& p = n.Ide.NFref.New().RefNF;
            p.cUF = Inteiro(ref.texto("cUF"));
            p.AAMM = AnoMes(ref.texto("AAMM"));
            p.CNPJ = S(SomenteNumeros(ref.texto("CNPJCPF")));
            p.modelo = Inteiro(ref.texto("modelo"));
            p.serie = Inteiro(ref.texto("serie"));
            p.nNF = Inteiro(ref.texto("nNF"));
            break;
        }
        case 3: n.Ide.NFref.New().refNFe = S(ref.texto("chave_nfe")); break;
        default: break;
        }
    }
}

void MontagemNFe::Identificacao(TNFe& n, const LinhaLida& nfe)
{
    TIde& ide = n.Ide;
    ide.nNF = Inteiro(nfe.texto("nNF"));
    // The movement number taken at creation; the first documents of a new
    // shop have it equal to their number, which the authority refuses.
    ide.cNF = CodigoNumericoAceitavel(Inteiro(nfe.texto("cNF")), ide.nNF, 8);
    ide.natOp = S(nfe.texto("natOp"));
    ide.modelo = 55;
    // A shop with no series configured issues under series 1.
    ide.serie = confignf_.isEmpty(ConfignfField::NFE_Serie) ? 1 : confignf_.get(ConfignfField::NFE_Serie);
    // The true moment of issue, as the issuer state's legal time (the
    // writer names that state's offset; the key takes its year and month).
    const QString uf = sistema_.get(SistemaField::uf);
    ide.dEmi = AgoraNoFusoDoEstado(dmfiscal().nfe(), S(uf));
    // The exit the operator typed is the shop's own time, written as typed.
    // A day without a time is the moment of issue on the day of issue (the
    // goods leave with the note), else that day's start.
    const QDate saida = nfe.valor("dSaiEnt").toDate();
    if (saida.isValid()) {
        const QTime hora = nfe.valor("hSaiEnt").toTime();
        if (hora.isValid()) {
            // The time of day is what remains after the start of the day is taken from the full
            // moment.
            ide.hSaiEnt = ToModelDate(QDateTime(saida, hora)) - ToModelDate(saida);
            ide.dSaiEnt = ToModelDate(QDateTime(saida, hora));
        } else {
            // Compares with `dEmi`, so the moment of issue must already be set.
            ide.dSaiEnt = saida == FromModelDate(ide.dEmi).date() ? ide.dEmi : ToModelDate(saida);
        }
    }
    ide.tpNF = saida_ ? tnSaida : tnEntrada;
    // The stored numbers are not the ones the NF-e layout uses for the purpose, where a return is
    // 4 and not 1, so they have to pass through this table. An unlisted number leaves the field as
    // the engine created it.
    switch (CodigoNFe(nfe.valor("finNFe"))) {
    case 0: ide.finNFe = fnNormal; break;
    case 1: ide.finNFe = fnDevolucao; break;
    case 2: ide.finNFe = fnAjuste; break;
    case 3: ide.finNFe = fnComplementar; break;
    default: break;
    }
    ide.verProc = "Molvik-8";
    ide.cUF = UFParaCodigo(S(uf));
    ide.cMunFG = CodigoDaCidade(sistema_.get(SistemaField::cidade), uf);
    ide.tpEmis = teNormal;
    if (reforma_) {
        ide.cMunFGIBS = ide.cMunFG;
        ide.tpNFDebito = tdNenhum;
        ide.tpNFCredito = tcNenhum;
    }
    ide.indPres = pcPresencial;
    // The same comparison as in `PrefixoCFOPNFe`, so the destination and the first figure of the
    // items' CFOP agree. A change to one must be made to the other.
    ide.idDest = nfe.texto("uf").trimmed() == uf.trimmed() ? doInterna : doInterestadual;
    // Provisional: `Destinatario` runs later and forces the final consumer when the recipient has
    // no state registration.
    ide.indFinal = Verdadeiro(nfe.valor("NFe_Consumidor_Final")) ? cfConsumidorFinal : cfNao;
    n.infNFe.Versao = 4.0;
}

void MontagemNFe::Emitente(TNFe& n)
{
    TEmit& e = n.Emit;
    e.CNPJCPF = S(SomenteNumeros(sistema_.get(SistemaField::cnpj)));
    e.IE = S(SomenteNumeros(sistema_.get(SistemaField::ie)));
    e.IM.clear();
    e.CNAE.clear();
    e.xNome = S(sistema_.get(SistemaField::razao));
    e.xFant = S(sistema_.get(SistemaField::fantasia));
    TenderEmit& end = e.EnderEmit;
    end.fone = S(sistema_.get(SistemaField::telefone));
    end.CEP = Numero(SomenteNumeros(sistema_.get(SistemaField::cep)));
    PreencherEndereco(end, sistema_.get(SistemaField::endereco), NumeroDoEndereco(sistema_.get(SistemaField::nro)),
                      sistema_.get(SistemaField::complemento), sistema_.get(SistemaField::bairro),
                      sistema_.get(SistemaField::cidade), sistema_.get(SistemaField::uf));
    end.cPais = 1058;
    end.xPais = "BRASIL";
    e.CRT = confignf_.get(ConfignfField::modalidade) != 0 ? crtRegimeNormal : crtSimplesNacional;
}

void MontagemNFe::Destinatario(TNFe& n, const LinhaLida& nfe)
{
    TDest& d = n.Dest;
    const QString ie = SomenteNumeros(nfe.texto("ie"));
    // Any digit makes the recipient a taxpayer. A text such as "ISENTO" has none, so it counts as
    // no registration: the field is left empty and the sale becomes one to a final consumer,
    // whatever flag was stored.
    if (!ie.isEmpty()) {
        d.IE = S(ie);
        d.indIEDest = inContribuinte;
    } else {
        d.IE.clear();
        d.indIEDest = inNaoContribuinte;
        n.Ide.indFinal = cfConsumidorFinal;
    }
    d.CNPJCPF = S(SomenteNumeros(nfe.texto("cnpj")));
    TEnderDest& end = d.EnderDest;
    end.CEP = Numero(SomenteNumeros(nfe.texto("cep")));
    PreencherEndereco(end, nfe.texto("endereco"), NumeroDoEndereco(nfe.texto("nro")), nfe.texto("complemento"),
                      nfe.texto("bairro"), nfe.texto("cidade"), nfe.texto("uf"));
    end.fone = S(nfe.texto("telefone"));
    d.xNome = S(nfe.texto("nome"));
    d.Email = S(nfe.texto("email"));
    end.cPais = 1058;
    end.xPais = "BRASIL";
}

void MontagemNFe::LocalDeEntrega(TNFe& n, const LinhaLida& nfe)
{
    // The other place's CNPJ decides whether the group exists: an address without it is not
    // written.
    if (nfe.texto("cnpj_entrega").trimmed().isEmpty())
        return;
    // A generic lambda, since the delivery and the pickup place are different types with the same
    // fields.
    auto preencher = [&nfe](auto& local) {
        local.CNPJCPF = S(nfe.texto("cnpj_entrega"));
        PreencherEndereco(local, nfe.texto("enderecoentrega"), S(nfe.texto("nro_entrega")),
                          nfe.texto("complemento_entrega"), nfe.texto("bairroentrega"), nfe.texto("cidadeentrega"),
                          nfe.texto("ufentrega"));
    };
    // Any type other than 1, null included, makes it the pickup place.
    if (CodigoNFe(nfe.valor("tipoentrega")) == 1)
        preencher(n.Entrega);
    else
        preencher(n.Retirada);
}

void MontagemNFe::Transporte(TNFe& n, const LinhaLida& nfe)
{
    TTransp& t = n.Transp;
    // An unlisted code leaves the freight mode as the engine created it.
    switch (CodigoNFe(nfe.valor("freteporcontade"))) {
    case 0: t.modFrete = mfContaEmitente; break;
    case 1: t.modFrete = mfContaDestinatario; break;
    case 2: t.modFrete = mfContaTerceiros; break;
    case 3: t.modFrete = mfSemFrete; break;
    default: break;
    }
    TTransporta& tr = t.Transporta;
    tr.CNPJCPF = S(SomenteNumeros(nfe.texto("cnpjtransp")));
    tr.xNome = S(nfe.texto("nometransp"));
    tr.IE = S(SomenteNumeros(nfe.texto("ietransp")));
    tr.xEnder = S(nfe.texto("enderecotransp"));
    tr.xMun = S(nfe.texto("cidadetransp"));
    tr.UF = S(nfe.texto("uftransp"));
    t.veicTransp.placa = S(nfe.texto("placa"));
    t.veicTransp.UF = S(nfe.texto("ufplaca"));
    t.veicTransp.RNTC = S(nfe.texto("rntc"));
    // One volume is written for each note, even when its columns are empty; the quantity is then
    // 0.
    TVolCollectionItem& vol = t.Vol.New();
    vol.qVol = Inteiro(nfe.texto("Vol_qVol"));
    vol.esp = S(nfe.texto("Vol_esp"));
    vol.marca = S(nfe.texto("Vol_marca"));
    vol.nVol = S(nfe.texto("Vol_nVol"));
    // The weights are kept as text, so they are converted here before going to the note.
    vol.pesoL = Currency::fromDouble(TextoParaValor(nfe.texto("Vol_pesoL")));
    vol.pesoB = Currency::fromDouble(TextoParaValor(nfe.texto("Vol_pesoB")));
}

void MontagemNFe::InformacoesAdicionais(TNFe& n, const LinhaLida& nfe)
{
    QString texto;
    // Empty notes are skipped with their separator: "A" in `obs1`, "B" in `obs3` and "C" in `obs6`
    // give "A ;B ;C".
    for (const char* coluna : {"obs1", "obs2", "obs3", "obs4", "obs5"}) {
        const QString obs = nfe.texto(coluna);
        if (!obs.isEmpty())
            texto += obs + QStringLiteral(" ;");
    }
    texto += nfe.texto("obs6");
    // Joined directly to what precedes it, with no separator.
    if (!nfe.nulo("obs_estendida"))
        texto += nfe.texto("obs_estendida");
    n.InfAdic.infCpl = S(texto);
}

std::vector<ParcelaNFe> MontagemNFe::Parcelas() const
{
    const Leitura lidas =
        Ler(QStringLiteral("select forma,valor,venc from nfe2 where numero=?") + OrdemDasLinhasNFe(), {numero_});
    std::vector<ParcelaNFe> parcelas;
    for (const Row& r : lidas.rs.rows) {
        const LinhaLida p = lidas.linha(r);
        // A missing due date passes here; `TotalizarNFe` checks it when the instalment becomes a
        // duplicate.
        parcelas.push_back({p.texto("forma"), MoedaDaColuna(p.valor("valor")), p.valor("venc").toDate()});
    }
    return parcelas;
}

} // namespace

NFeMontada MontarNFe(int numero) { return MontagemNFe(numero).Montar(); }

void TotalizarNFe(TNFe& n, const std::vector<ParcelaNFe>& parcelas, Currency naoCobrado, bool reforma)
{
    // The sums are added to what is already there, so the caller must hand over zeroed totals and
    // finished items.
    TICMSTot& t = n.Total.ICMSTot;
    Currency vFrete;
    for (int i = 0; i < n.Det.Count(); ++i) {
        const TDetCollectionItem& d = n.Det[i];
        const TICMS& icms = d.Imposto.ICMS;
        const TICMSUFDest& dest = d.Imposto.ICMSUFDest;
        t.vTotTrib += d.Imposto.vTotTrib;
        t.vBC += icms.vBC;
        t.vICMS += icms.vICMS;
        t.vPIS += d.Imposto.PIS.vPIS;
        t.vCOFINS += d.Imposto.COFINS.vCOFINS;
        t.vBCST += icms.vBCST;
        t.vST += icms.vICMSST;
        t.vFCPST += icms.vFCPST;
        t.vIPI += d.Imposto.IPI.vIPI;
        t.vProd += d.Prod.vProd;
        vFrete += d.Prod.vFrete;
        t.vOutro += d.Prod.vOutro;
        t.vDesc += d.Prod.vDesc;
        t.vFCPUFDest += dest.vFCPUFDest;
        t.vICMSUFDest += dest.vICMSUFDest;
        t.vICMSUFRemet += dest.vICMSUFRemet;
    }
    t.vFrete = EmCentavos(vFrete);
    // Adds what is charged on top of the products and takes off the discount: products 100.00, IPI
    // 5.00, freight 10.00, other expenses 2.00, substitution 8.00 and its fund 1.00, less a
    // discount of 6.00, give 120.00. The item's own ICMS, PIS, COFINS and the interstate shares
    // are not added.
    t.vNF = t.vProd + t.vIPI + vFrete + t.vOutro + t.vST + t.vFCPST - t.vDesc;
    if (reforma)
        TotalizarReforma(n);

    // Emptied first, so totalling the same note again does not double its payments.
    n.pag.Clear();
    // Without instalments the note gets a single "no payment" entry of zero, and the return leaves
    // the billing group untouched.
    if (parcelas.empty()) {
        TpagCollectionItem& p = n.pag.New();
        p.tPag = fpSemPagamento;
        p.vPag = Currency{};
        return;
    }
    n.Cobr.Dup.Clear();
    TFat& fat = n.Cobr.Fat;
    fat.nFat = "1";
    // The original value less the discount must equal the net one: a note of 120.00 with a
    // discount of 6.00 and 20.00 not charged gives 106.00, 6.00 and 100.00.
    fat.vOrig = t.vNF + t.vDesc - naoCobrado;
    fat.vDesc = t.vDesc;
    fat.vLiq = t.vNF - naoCobrado;
    int duplicata = 0;
    for (const ParcelaNFe& parcela : parcelas) {
        TpagCollectionItem& p = n.pag.New();
        p.indPag = EventoDaForma(parcela.forma) == 0 ? ipVista : ipPrazo;
        p.tPag = static_cast<TFormaPagamento>(FormaNFCePorDescricao(parcela.forma));
        p.vPag = parcela.valor;
        // The code for other means says nothing by itself, so the stored description goes with it.
        if (p.tPag == fpOutro)
            p.xPag = S(parcela.forma);
        // An instalment without a positive value keeps its payment entry but makes no duplicate.
        // The counter moves only here, so the numbers have no gaps: 50.00, 0.00 and 50.00 give 001
        // and 002.
        if (parcela.valor > Currency{}) {
            TDupCollectionItem& dup = n.Cobr.Dup.New();
            dup.nDup = S(ZerosAEsquerda(++duplicata, 3));
            dup.vDup = parcela.valor;
            // A missing due date raises the conversion error, with the payments and duplicates
            // added so far still on the note.
            dup.dVenc = ToModelDate(DataObrigatoria(parcela.venc));
        }
    }
}

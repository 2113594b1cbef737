#include "nfce/MontagemNFCe.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/ClientLookups.h"
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/HoraFiscal.h"
#include "nfce/ReformaTributaria.h"
#include "nfce/ResponsavelTecnico.h"
#include "payments/udmfiscal.h"
#include "pos/ClienteVenda.h"
#include "pos/TerminalState.h"

#include <QDate>
#include <QHash>
#include <optional>

using namespace qvfiscal;

namespace {

// Most figures an item rounds are nought (no discount, no freight, no
// rate): nought rounds to itself.
double R(double x, int casas) { return x == 0 ? 0 : ArredondaABNT(x, casas); }
Currency C(double x) { return Currency::fromDouble(x); }
std::string S(const QString& texto) { return texto.toStdString(); }
int Numero(const QString& numerais) { return numerais.isEmpty() ? 0 : numerais.toInt(); }

// A code text of the settings or of `prod6` as two figures ("1" -> "01",
// "060" -> "60"); a text that is not a number is 0.
std::string DoisDigitos(const QString& codigo)
{
    return S(QStringLiteral("%1").arg(codigo.trimmed().toInt(), 2, 10, QLatin1Char('0')).right(2));
}

// The values of an item line as the builder uses them: the quantity and the
// gross unit price as recorded (a unit price may hold more than cents), the
// net unit price, the line's discount and its share of the sale's rounding
// each in cents.
struct ValoresItem {
    double q, vBU;
    Currency vLU, descontoLinha, arredondamentoLinha;
    explicit ValoresItem(const LinhaLida& l) : q(l.numero("qtde")), vBU(l.numero("valor_bruto_unitario"))
    {
        const double d = l.numero("desconto_percentual");
        vLU = Centavos(vBU - vBU * d / 100);
        descontoLinha = Centavos(d / 100 * vBU * q);
        arredondamentoLinha = Centavos(q * l.numero("valor_arredondamento_unitario"));
    }
    // The quantity times the net unit price, in double: each tax takes its
    // share of it and puts that in cents once.
    double liquido() const { return q * vLU.toDouble(); }
};

// The items' values are rounded one by one (vProd and vDesc at two
// decimals) while the sale's total was rounded once over its lines: the
// cents between them go to the last item, so that the note states what the
// sale charged and its payments paid (off its discount when the note would
// say more, onto its discount or other charges when it would say less). A
// difference beyond a cent per item is no rounding and is left as it is.
void AcertarCentavos(TNFe& n, Currency totalVenda)
{
    const int itens = n.Det.Count();
    if (itens == 0)
        return;
    Currency soma;
    for (int i = 0; i < itens; ++i) {
        const TProd& p = n.Det[i].Prod;
        soma += p.vProd - p.vDesc + p.vOutro + p.vFrete;
    }
    const Currency diferenca = totalVenda - soma;
    const Currency limite = Currency::fromRaw(Currency::Scale / 100 * itens);
    if (diferenca == Currency{} || diferenca > limite || -diferenca > limite)
        return;
    TProd& ultimo = n.Det[itens - 1].Prod;
    ultimo.vDesc -= diferenca;
    if (ultimo.vDesc < Currency{}) {
        ultimo.vOutro -= ultimo.vDesc;
        ultimo.vDesc = Currency{};
    }
}

// What the catalogue holds for the products of a sale, read once for the
// note (two selects whatever its number of items): each product as the
// sale's lookup by code finds it (a deleted one is not found) with the IBPT
// rates of its NCM as the sale's line takes them (JuncaoIBPTDoProduto), and
// its first tax row (`prod6`, the columns the items take), first in the order
// the rows were made.
class CatalogoDaVenda {
public:
    explicit CatalogoDaVenda(int venda)
    {
        // The codes the lines' lookups ask for (a line without one asks for 0).
        const QString codigos = QStringLiteral("(select coalesce(codigo,0) from cupom1 where numero=?)");
        produtos_ =
            Tabela(QStringLiteral("select produtos.codigo,ref,descricao,un,ncm,CEST,origem,qv_cf.* from produtos "
                                  "%1 where produtos.apagado<>true and produtos.codigo in %2")
                       .arg(JuncaoIBPTDoProduto(dm().dbdados.dialect().isPostgres()), codigos),
                   venda, "codigo");
        prod6_ = Tabela(QStringLiteral("select codigo,cfop,cst_icms,UN_Trib,Qtde_Trib,ANP,anp_tipo,cBenef,icms,red_bc,"
                                       "pFCP,cst_pis_cofins,pis,cofins from prod6 where codigo in %1 order by qv_id")
                            .arg(codigos),
                        venda, "codigo");
    }
    // Not there (existe() false) when the sale's lookup would not find it.
    LinhaLida produto(qlonglong codigo) const { return produtos_.linha(codigo); }
    LinhaLida prod6(qlonglong codigo) const { return prod6_.linha(codigo); }

private:
    class Tabela {
    public:
        Tabela() = default;
        Tabela(const QString& sql, int venda, const char* produto) : lida_(Ler(sql, {venda}))
        {
            const int coluna = lida_.rs.fieldIndex(QLatin1String(produto));
            for (const Row& r : lida_.rs.rows) {
                const qlonglong codigo = r.value(coluna).toLongLong();
                if (!porProduto_.contains(codigo))
                    porProduto_.insert(codigo, &r);
            }
        }
        LinhaLida linha(qlonglong codigo) const { return LinhaLida(lida_.rs, porProduto_.value(codigo)); }

    private:
        Leitura lida_;
        QHash<qlonglong, const Row*> porProduto_;
    };
    Tabela produtos_, prod6_;
};

// The settings every item of the note consults, read once for its items.
struct RegrasDosItens {
    RegrasDosItens(const ConfignfSettings& c, const PathSettings& p)
        : modalidade(c.get(ConfignfField::modalidade)),
          tributosNacionais(R(c.get(ConfignfField::tributos_nacionais), 2)),
          omitirEfetivo(p.get(PathField::Omitir_ICMS_Efetivo)),
          ncmPadrao(SomenteNumeros(c.get(ConfignfField::NCM_Padrao))),
          cfopSemST(c.get(ConfignfField::NFCe_CFOP_Sem_ST)), cfopComST(c.get(ConfignfField::NFCe_CFOP_Com_ST)),
          cfopANP(c.get(ConfignfField::NFCe_CFOP_Produtos_Com_ANP)),
          csosnSemST(c.get(ConfignfField::NFCe_CSOSN_Sem_ST)), csosnComST(c.get(ConfignfField::NFCe_CSOSN_Com_ST)),
          csosnANP(c.get(ConfignfField::NFCe_CSOSN_Produtos_Com_ANP)),
          pisCofinsCst(c.get(ConfignfField::PIS_COFINS_CST).trimmed())
    {}
    int modalidade; // 0: Simples Nacional
    double tributosNacionais; // the state share of a product whose NCM has no rates
    bool omitirEfetivo;
    QString ncmPadrao, cfopSemST, cfopComST, cfopANP, csosnSemST, csosnComST, csosnANP, pisCofinsCst;
};

class MontagemNFCe {
public:
    MontagemNFCe(int venda, int tipoEmissao, int numero)
        : venda_(venda), tipoEmissao_(tipoEmissao), numero_(numero), sistema_(dm().dbdados), confignf_(dm().dbdados),
          path_(dm().dblocal)
    {}

    void Montar();

private:
    qvfiscal::TDateTime MomentoDeEmissao(int serie, const std::string& uf) const;
    void Identificacao(TNFe& n, const LinhaLida& cupom);
    void Emitente(TNFe& n);
    void Destinatario(TNFe& n, const LinhaLida& cupom);
    void Itens(TNFe& n, const LinhaLida& cupom);
    void Item(TDetCollectionItem& det, const LinhaLida& item, const LinhaLida& cupom, const LinhaLida& produto,
              const LinhaLida& prod6);
    void Combustivel(TProd& prod, const LinhaLida& prod6);
    void Icms(TDetCollectionItem& det, const ValoresItem& v, const LinhaLida& prod6, int origem, bool temCest);
    void PisCofins(TImposto& imp, const ValoresItem& v, const LinhaLida& prod6);
    void Pagamentos(TNFe& n);
    void Transporte(TNFe& n);
    void InformacoesAdicionais(TNFe& n, const LinhaLida& cupom);

    int venda_, tipoEmissao_, numero_;
    int municipio_ = -1; // the shop's, by its city and state
    SistemaSettings sistema_;
    ConfignfSettings confignf_;
    PathSettings path_;
    std::optional<Leitura> composic_; // the gas composition, read for the first LPG item
    std::optional<RegrasDosItens> regras_;
    bool reforma_ = false;
    bool homologacao_ = true;
    int contador_ = 0;
    Currency federal_, estadual_, municipal_, totalTributos_;
    QStringList idsPix_;
    bool pixNaoIntegrado_ = false;
};

void MontagemNFCe::Montar()
{
    const Leitura cupom =
        Ler(QStringLiteral("select c.*,u.nome as nome_func,o.obs1_venda,o.obs2_venda,o.obs3_venda,o.obs4_venda "
                           "from cupom c left join usuarios u on u.codigo=c.codigo_func "
                           "left join cupom6 o on o.numero=c.numero where c.numero=?"),
            {venda_});
    if (cupom.rs.rows.empty())
        throw EQvException(S(QStringLiteral("Venda %1 não encontrada: a NFC-e não foi montada.").arg(venda_)));
    if (numero_ < 1)
        numero_ = sistema_.get(SistemaField::numero_nfce) + 1;
    reforma_ = ReformaTributariaAtiva();

    ConfigurarNFCe();
    TQvNFe& componente = dmfiscal().nfce();
    // ConfigurarNFCe looked the shop's city up for the legal zone: the
    // note's municipality codes are that same lookup.
    municipio_ = componente.Configuracoes().WebServices().TimeZoneConf.CodigoMunicipio();
    homologacao_ = componente.Configuracoes().WebServices().Ambiente == taHomologacao;
    TNFe& n = componente.NotasFiscais().Add().NFe();
    const QString autorizado = SomenteNumeros(sistema_.get(SistemaField::autXML_CNPJCPF));
    if (!autorizado.isEmpty())
        n.autXML.New().CNPJCPF = S(autorizado);

    const LinhaLida c = cupom.primeira();
    Identificacao(n, c);
    Emitente(n);
    Destinatario(n, c);
    Itens(n, c);
    AcertarCentavos(n, c.centavos("total"));
    Pagamentos(n);
    Transporte(n);
    InformacoesAdicionais(n, c);
    ResponsavelTecnicoNaNota(componente, n);

    TerminalState& t = terminal();
    t.valor_trib_total = totalTributos_;
    t.valor_trib_fed = federal_;
    t.valor_trib_est = estadual_;
    t.valor_trib_mun = municipal_;
    TotalizarNFCe(n, reforma_);
    t.valor_troco = n.pag.vTroco;
}

// A note of this number already stored for this sale (the program stopped
// while it was sent) is built again with the moment it was first built (the
// row keeps it as the machine's wall time): the same document, whose
// signature digest matches the protocol the authority may hold for it.
// Otherwise now; both as the wall time of the state's zone.
qvfiscal::TDateTime MontagemNFCe::MomentoDeEmissao(int serie, const std::string& uf) const
{
    const RowSet gravada = dm().dbdados.Select(
        QStringLiteral("select nfce_data_emissao,nfce_hora_emissao from nfce where nfce_numero=? and serie=? and "
                       "NFCE_Numero_da_Venda=? and NFCe_Transmitida<>true and NFCE_Emitida_em_Contingencia<>true"),
        {numero_, serie, venda_});
    if (!gravada.rows.empty()) {
        const QDate dia = gravada.rows.front().value(0).toDate();
        const QTime hora = gravada.rows.front().value(1).toTime();
        if (dia.isValid() && hora.isValid())
            return qvfiscal::DataHoraNoFuso(dmfiscal().nfce().Configuracoes().WebServices().TimeZoneConf, uf,
                                            ToModelDate(QDateTime(dia, hora)));
    }
    return AgoraNoFusoDoEstado(dmfiscal().nfce(), uf);
}

void MontagemNFCe::Identificacao(TNFe& n, const LinhaLida& cupom)
{
    TIde& ide = n.Ide;
    ide.cNF = static_cast<int>(cupom.numero("movimento"));
    ide.nNF = numero_;
    ide.natOp = "VENDA";
    ide.indPag = ipVista;
    ide.modelo = 65;
    const QString serie = confignf_.text(QStringLiteral("NFCE_Serie")).trimmed();
    ide.serie = serie.isEmpty() ? 1 : serie.toInt();
    ide.tpNF = tnSaida;
    ide.finNFe = fnNormal;
    const QString uf = sistema_.get(SistemaField::uf);
    ide.cUF = UFParaCodigo(S(uf));
    ide.dEmi = MomentoDeEmissao(ide.serie, S(uf));
    ide.cMunFG = municipio_;
    ide.verProc = "Kelvar41";
    if (reforma_) {
        ide.cMunFGIBS = ide.cMunFG;
        ide.tpNFDebito = tdNenhum;
        ide.tpNFCredito = tcNenhum;
    }
    ide.tpEmis = tipoEmissao_ == 0 ? teNormal : teOffLine;
    ide.cDV = 0;
    ide.tpImp = tiNFCe;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = cupom.inteiro("tipo_de_venda") == 3 ? pcEntregaDomicilio : pcPresencial;
    if (homologacao_ || Clock::today() >= QDate(2021, 9, 1))
        ide.indIntermed = iiOperacaoSemIntermediador;
    n.infNFe.Versao = 4.0;
}

void MontagemNFCe::Emitente(TNFe& n)
{
    TEmit& e = n.Emit;
    e.CNPJCPF = S(SomenteNumeros(sistema_.get(SistemaField::cnpj)));
    e.IE = S(SomenteNumeros(sistema_.get(SistemaField::ie)));
    e.xNome = S(sistema_.get(SistemaField::razao));
    e.xFant = S(sistema_.get(SistemaField::fantasia));
    TenderEmit& end = e.EnderEmit;
    end.fone = S(sistema_.get(SistemaField::telefone));
    end.CEP = Numero(SomenteNumeros(sistema_.get(SistemaField::cep)));
    end.xLgr = S(sistema_.get(SistemaField::endereco));
    end.nro = S(sistema_.get(SistemaField::nro));
    end.xCpl = S(sistema_.get(SistemaField::complemento));
    end.xBairro = S(sistema_.get(SistemaField::bairro));
    const QString cidade = sistema_.get(SistemaField::cidade);
    const QString uf = sistema_.get(SistemaField::uf);
    end.cMun = municipio_;
    end.xMun = S(cidade);
    end.UF = S(uf);
    end.cPais = 1058;
    end.xPais = "BRASIL";
    e.CRT = confignf_.get(ConfignfField::modalidade) == 0 ? crtSimplesNacional : crtRegimeNormal;
}

void MontagemNFCe::Destinatario(TNFe& n, const LinhaLida& cupom)
{
    if (!LocalizaCliente(cupom.inteiro("codigo")))
        return;
    TDest& d = n.Dest;
    d.indIEDest = inNaoContribuinte;
    CarregaClienteVenda();
    IdentificarConsumidorNFCe(terminal().Venda_cliente.cnpj);
    const TCadastro_cliente& c = terminal().Venda_cliente;
    const QString documento = SomenteNumeros(c.cnpj);
    if (documento.size() == 11 || documento.size() == 14)
        d.CNPJCPF = S(documento);
    d.Email = S(c.email_nfe);
    if (!c.nome.isEmpty())
        d.xNome = S(c.nome);
    TEnderDest& end = d.EnderDest;
    if (!c.cep.isEmpty())
        end.CEP = Numero(SomenteNumeros(c.cep));
    end.xLgr = S(c.endereco);
    end.nro = S(c.numero);
    end.xCpl = S(c.complemento);
    end.xBairro = S(c.bairro);
    if (!c.cidade.isEmpty())
        end.cMun = CodigoDaCidade(c.cidade, c.uf);
    end.xMun = S(c.cidade);
    end.UF = S(c.uf);
    end.fone = S(SomenteNumeros(c.fone));
    end.cPais = 1058;
    end.xPais = "BRASIL";
}

void MontagemNFCe::Itens(TNFe& n, const LinhaLida& cupom)
{
    // The columns the items take (a line has some fifty).
    const Leitura itens = Ler(QStringLiteral("select codigo,barra,qtde,valor_bruto_unitario,desconto_percentual,"
                                             "valor_arredondamento_unitario,vl_encargos from cupom1 where numero=? "
                                             "order by item"),
                              {venda_});
    const CatalogoDaVenda catalogo(venda_);
    regras_.emplace(confignf_, path_);
    for (const Row& r : itens.rs.rows) {
        const LinhaLida item(itens.rs, &r);
        const QString codigo = item.texto("codigo");
        const qlonglong chave = CodigoDoTexto(codigo);
        const LinhaLida produto = catalogo.produto(chave);
        if (!produto.existe()) {
            // Leaving the item out would understate the note while its
            // payments count in full.
            const QString descricao = dm().dbdados
                                          .SelectValue(QStringLiteral("select descricao from produtos where codigo=?"),
                                                       {item.inteiro("codigo")})
                                          .toString();
            throw EQvException(S(QStringLiteral("O produto %1 - %2 da venda não está mais cadastrado: a NFC-e não "
                                                "foi montada.")
                                     .arg(codigo, descricao)));
        }
        ++contador_;
        Item(n.Det.New(), item, cupom, produto, catalogo.prod6(chave));
    }
}

void MontagemNFCe::Item(TDetCollectionItem& det, const LinhaLida& item, const LinhaLida& cupom,
                        const LinhaLida& produto, const LinhaLida& prod6)
{
    auto campo = [&produto](const char* c) { return produto.texto(c); };
    const int codigo = produto.inteiro("codigo");
    const int origem = produto.inteiro("origem");
    const ValoresItem v(item);

    // Approximate taxes.
    double fed = 0, est = 0, mun = 0;
    if (!produto.nulo("qv_cf_id")) {
        // Foreign goods bear the federal rate of imported goods.
        fed = OrigemImportada(origem) && !produto.nulo("qv_cf_imp") ? produto.numero("qv_cf_imp")
                                                                    : produto.numero("qv_cf_fed");
        est = produto.numero("qv_cf_est");
        mun = produto.numero("qv_cf_mun");
    } else {
        est = regras_->tributosNacionais;
    }
    federal_ += Centavos(v.liquido() * fed / 100);
    estadual_ += Centavos(v.liquido() * est / 100);
    municipal_ += Centavos(v.liquido() * mun / 100);

    TProd& p = det.Prod;
    p.nItem = contador_;
    p.cProd = S(campo("ref"));
    const QString cBenef = prod6.texto("cBenef");
    if (regras_->modalidade > 0 && !cBenef.isEmpty())
        p.cBenef = S(cBenef);
    const QString barra = item.texto("barra");
    if (!CodigoBarrasValido(barra))
        p.cEAN = p.cEANTrib = "SEM GTIN";
    else if (PrefixoGTINValido(S(barra)))
        p.cEAN = p.cEANTrib = S(barra);
    p.xProd = S(campo("descricao"));
    const QString ncm = SomenteNumeros(campo("ncm"));
    p.NCM = S(ncm.isEmpty() ? regras_->ncmPadrao : ncm);
    const QString cest = campo("CEST");
    p.CEST = S(cest);

    // CFOP: the settings hold the three figures after the state's "5".
    const QString anp = prod6.texto("ANP");
    QString cfop;
    if (!prod6.texto("cfop").isEmpty())
        cfop = QStringLiteral("5") + prod6.texto("cfop");
    if (cfop.isEmpty())
        cfop = QStringLiteral("5") + (cest.isEmpty() ? regras_->cfopSemST : regras_->cfopComST);
    if (!anp.isEmpty())
        cfop = QStringLiteral("5") + regras_->cfopANP;
    p.CFOP = S(cfop);
    if (reforma_)
        p.indBemMovelUsado = tieNenhum;

    const QString un = campo("un");
    p.uCom = un.isEmpty() ? "UN" : S(un);
    const QString unTrib = prod6.texto("UN_Trib");
    p.uTrib = un.isEmpty() ? "UN" : S(unTrib.isEmpty() ? un : unTrib);
    p.qCom = C(v.q);
    p.vUnCom = v.vBU;
    const double qtdeTrib = prod6.dinheiro("Qtde_Trib");
    p.qTrib = C(qtdeTrib > 0 ? v.q * qtdeTrib : v.q);
    p.vUnTrib = qtdeTrib > 0 ? v.vBU / qtdeTrib : v.vBU;
    p.vProd = Centavos(v.q * v.vBU);
    p.vDesc = v.descontoLinha + v.arredondamentoLinha;
    p.vFrete = contador_ == 1 ? cupom.centavos("vl_frete") : Currency{};
    // The sale records its charges per unit: the line's share stays at the
    // three decimals it has always been stated with.
    p.vOutro = C(R(item.numero("vl_encargos") * v.q, 3));

    if (!anp.isEmpty())
        Combustivel(p, prod6);
    Icms(det, v, prod6, origem, !cest.isEmpty());

    TImposto& imp = det.Imposto;
    imp.vTotTrib = Centavos(v.liquido() * (fed + est + mun) / 100);
    totalTributos_ += imp.vTotTrib;
    PisCofins(imp, v, prod6);
    if (reforma_)
        GruposReforma(det, LerTributacaoReforma(codigo), {v.q, v.vBU, v.descontoLinha.toDouble(), qtdeTrib});
}

void MontagemNFCe::Combustivel(TProd& p, const LinhaLida& prod6)
{
    TComb& comb = p.comb;
    const QString anp = prod6.texto("ANP");
    comb.cProdANP = anp.toInt();
    comb.descANP = S(DescricaoANP(anp));
    comb.UFcons = S(sistema_.get(SistemaField::uf));
    if (prod6.texto("anp_tipo") == QLatin1String("1")) {
        if (!composic_)
            composic_ = Ler(QStringLiteral("select * from composic"));
        const LinhaLida gas = composic_->primeira();
        comb.pGLP = C(gas.dinheiro("pGLP"));
        comb.pGNn = C(gas.dinheiro("pGNn"));
        comb.pGNi = C(gas.dinheiro("pGNi"));
        comb.pMixGN = Currency{};
        comb.vPart = C(p.vUnTrib * (1 - prod6.dinheiro("icms") / 100));
    }
}

void MontagemNFCe::Icms(TDetCollectionItem& det, const ValoresItem& v, const LinhaLida& prod6, int origem, bool temCest)
{
    TICMS& icms = det.Imposto.ICMS;
    const bool combustivel = !prod6.texto("ANP").isEmpty();
    QString codigo = prod6.texto("cst_icms").trimmed();
    if (codigo.isEmpty()) {
        codigo = combustivel ? regras_->csosnANP : temCest ? regras_->csosnComST : regras_->csosnSemST;
    }
    const bool omitirEfetivo = regras_->omitirEfetivo;
    const bool simples = regras_->modalidade == 0;
    bool substituido = false; // CSOSN 500 or CST 60: ICMS charged before
    if (simples) {
        icms.CSOSN = TextoParaCSOSNIcms(S(codigo.trimmed()));
        substituido = icms.CSOSN == csosn500;
        icms.pRedBC = icms.vBC = icms.pICMS = icms.vICMS = Currency{};
        icms.vBCFCP = icms.pFCP = icms.vFCP = Currency{};
    } else {
        icms.CST = TextoParaCSTIcms(DoisDigitos(codigo));
        substituido = icms.CST == cst60;
        const double redBC = prod6.dinheiro("red_bc");
        icms.pRedBC = C(redBC > 0 ? redBC : 0);
        const double aliquota = prod6.dinheiro("icms");
        if (aliquota > 0) {
            Currency base = det.Prod.vProd;
            if (redBC > 0)
                base = det.Prod.vProd * (1 - redBC / 100);
            icms.vBC = !substituido || omitirEfetivo ? base : Currency{};
            icms.pICMS = C(aliquota);
            icms.vICMS = icms.vBC * (aliquota / 100);
            const double pFCP = prod6.dinheiro("pFCP");
            icms.vBCFCP = pFCP >= 0.01 ? icms.vBC : Currency{};
            icms.pFCP = C(pFCP);
            icms.vFCP = Percentual(icms.vBCFCP, pFCP);
        } else {
            icms.vBC = icms.pICMS = icms.vICMS = icms.pRedBC = Currency{};
        }
    }
    icms.orig = TextoParaOrigemMercadoria(std::to_string(origem));
    icms.modBC = dbiValorOperacao;
    icms.modBCST = dbisListaNeutra;
    icms.pRedBCEfet = icms.vBCEfet = icms.pICMSEfet = icms.vICMSEfet = Currency{};
    if (substituido && !omitirEfetivo)
        icms.vBCEfet = C(v.vBU * det.Prod.qTrib.toDouble());
    icms.pMVAST = icms.pRedBCST = icms.vBCST = icms.pICMSST = icms.vICMSST = Currency{};
}

void MontagemNFCe::PisCofins(TImposto& imp, const ValoresItem& v, const LinhaLida& prod6)
{
    QString cst = prod6.texto("cst_pis_cofins").trimmed();
    if (cst.isEmpty())
        cst = regras_->pisCofinsCst;
    const std::string codigo = cst.isEmpty() ? std::string("07") : DoisDigitos(cst);
    const bool tributado = codigo == "01" || codigo == "99";
    const Currency base = tributado ? C(v.liquido()) : Currency{};
    imp.PIS.CST = TextoParaCSTPis(codigo);
    imp.PIS.vBC = base;
    imp.PIS.pPIS = tributado ? C(prod6.dinheiro("pis")) : Currency{};
    imp.PIS.vPIS = base * (imp.PIS.pPIS.toDouble() / 100);
    imp.COFINS.CST = TextoParaCSTCofins(codigo);
    imp.COFINS.vBC = base;
    imp.COFINS.pCOFINS = tributado ? C(prod6.dinheiro("cofins")) : Currency{};
    imp.COFINS.vCOFINS = base * (imp.COFINS.pCOFINS.toDouble() / 100);
}

void MontagemNFCe::Pagamentos(TNFe& n)
{
    const Leitura pagamentos = Ler(QStringLiteral("select * from cupom2 where numero=?"), {venda_});
    for (const Row& r : pagamentos.rs.rows) {
        const LinhaLida l(pagamentos.rs, &r);
        TpagCollectionItem& pag = n.pag.New();
        const int integracao = l.inteiro("tpIntegra");
        pag.tpIntegra = integracao == 1 ? tiPagIntegrado : integracao == 2 ? tiPagNaoIntegrado : tiNaoInformado;
        const QString forma = l.texto("forma");
        pag.tPag = static_cast<TFormaPagamento>(FormaNFCePorDescricao(forma));
        // "Other" goes out with its name: the authority refuses it bare.
        if (pag.tPag == fpOutro)
            pag.xPag = S(forma);
        const bool integrado = pag.tpIntegra == tiPagIntegrado;
        const bool pix = pag.tPag == fpPagamentoInstantaneo;
        if (pix && integrado && l.texto("evento") == QLatin1String("8")) {
            if (idsPix_.size() < 5)
                idsPix_ << (l.nulo("E2E") ? l.texto("NSU") : l.texto("E2E"));
        } else if (pix && !integrado) {
            pixNaoIntegrado_ = true;
        }
        pag.vPag = l.centavos("liquido");
        pag.cAut = S(l.texto("cAut"));
        if (integrado)
            pag.CNPJ = S(SomenteNumeros(l.texto("CNPJ")));
        if (pag.cAut.empty() && pix && integrado) {
            pag.cAut = S(l.texto("NSU"));
            if (l.texto("CNPJ").isEmpty()) {
                const int evento =
                    dm().dbdados.SelectValue(QStringLiteral("select evento from formas where descricao=?"), {forma})
                        .toInt();
                if (evento == 7)
                    pag.CNPJ = "31872495000172";
                else if (evento == 8)
                    pag.CNPJ = S(CNPJProvedorPix(path_.get(PathField::pix_psp_atual)));
            }
        }
        const QVariant indPag = l.valor("indPag");
        if (!indPag.isNull() && indPag.toInt() >= 0 && indPag.toInt() <= 3)
            pag.indPag = static_cast<TIndicadorPagamento>(indPag.toInt());
        // A brand only for a payment with a card group: the column's zero on
        // a cash line is no brand (the roll would read "Dinheiro Visa").
        const QVariant bandeira = pag.tpIntegra != tiNaoInformado ? l.valor("tBand") : QVariant();
        if (!bandeira.isNull() && bandeira.toInt() >= 0 && bandeira.toInt() <= 8)
            pag.tBand = static_cast<TBandeiraCartao>(bandeira.toInt());
        else if (!bandeira.isNull() && bandeira.toInt() == 9)
            pag.tBand = bcOutros;
    }
}

void MontagemNFCe::Transporte(TNFe& n)
{
    TTransp& t = n.Transp;
    t.modFrete = mfSemFrete;
    if (n.Ide.indPres == pcPresencial)
        return;
    t.modFrete = mfProprioDestinatario;
    TTransporta& transportador = t.Transporta;
    transportador.CNPJCPF = S(sistema_.get(SistemaField::cnpj));
    transportador.xNome = S(sistema_.get(SistemaField::razao));
    transportador.IE = S(sistema_.get(SistemaField::ie));
    transportador.xEnder = S(sistema_.get(SistemaField::endereco));
    transportador.xMun = S(sistema_.get(SistemaField::cidade));
    transportador.UF = S(sistema_.get(SistemaField::uf));
}

void MontagemNFCe::InformacoesAdicionais(TNFe& n, const LinhaLida& cupom)
{
    static const QString fimDeLinha = QStringLiteral(" \r\n");
    const TLogin& login = terminal().login;
    QString texto = QStringLiteral("Operador : ") + QString::number(login.Usuario_principal_codigo) + u' '
                    + login.Usuario_principal_Nome + fimDeLinha;
    const int vendedor = cupom.inteiro("codigo_func");
    if (vendedor > 0)
        texto +=
            QStringLiteral("Vendedor..:") + QString::number(vendedor) + u' ' + cupom.texto("nome_func") + fimDeLinha;
    for (const char* obs : {"obs1", "obs2", "obs3", "obs4"}) {
        const QString linha = confignf_.text(QLatin1String(obs));
        if (!linha.isEmpty())
            texto += linha + fimDeLinha;
    }
    for (const char* obs : {"obs1_venda", "obs2_venda", "obs3_venda"})
        if (!cupom.texto(obs).isEmpty())
            texto += cupom.texto(obs) + fimDeLinha;
    if (!cupom.texto("obs4_venda").isEmpty())
        texto += cupom.texto("obs4_venda") + u' ';
    n.InfAdic.infCpl = S(texto);

    auto par = [&n](const char* campo, const QString& valor) {
        TobsContCollectionItem& o = n.InfAdic.obsCont.New();
        o.xCampo = campo;
        o.xTexto = S(valor);
    };
    for (const QString& id : idsPix_) {
        par("tPix", QStringLiteral("0"));
        par("idPix", id);
    }
    if (pixNaoIntegrado_)
        par("tPix", QStringLiteral("1"));
}

} // namespace

void MontarNFCe(int tipo_emissao, int numero, int venda)
{
    try {
        MontagemNFCe(venda, tipo_emissao, numero).Montar();
    } catch (...) {
        // Nothing half-built may be generated or sent.
        if (HasDmfiscal())
            dmfiscal().nfce().NotasFiscais().Clear();
        throw;
    }
}

int FormaNFCePorDescricao(const QString& descricao)
{
    const QVariant forma =
        dm().dbdados.SelectValue(QStringLiteral("select forma_nfce from formas where descricao=?"), {descricao});
    const int codigo = forma.toInt();
    return codigo >= 1 && codigo <= 21 ? codigo : 0;
}

void IdentificarConsumidorNFCe(const QString& cnpj_cpf) { IdentificarConsumidor(cnpj_cpf); }

QString CNPJProvedorPix(int psp)
{
    // Shipay, Banco do Brasil, Itaú, Santander, Sicredi, Sicoob, PagSeguro,
    // GerenciaNet, Bradesco, PixPDV, Inter, Ailos, Matera, Cielo,
    // MercadoPago, Gate2All, Banrisul.
    static const char* const cnpjs[] = {
        "37422117000173", "00000000000191", "60701190000104", "90400888000142", "01181521000155", "02038232000164",
        "08561701000101", "09089356000207", "60746948000112", "00641418000188", "00416968000101", "05463212000129",
        "57040040000184", "01027058000191", "10573521000191", "44815065000160", "92702067000196"};
    return psp >= 0 && psp < static_cast<int>(std::size(cnpjs)) ? QString::fromLatin1(cnpjs[psp]) : QString();
}

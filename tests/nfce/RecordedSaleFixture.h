#pragma once
// Recorded sales to build notes from (both engines): the shop fixture with a
// São Paulo issuer in the Simples Nacional, a test certificate, the NFC-e
// CSC, the city table the issuer needs, PIX and card forms with their NF-e
// payment kinds, and a scripted consumer identification dialog. A sale is
// written straight into `cupom`, `cupom1`, `cupom2` (and `cupom6`), as the
// recording leaves it.
#include "core/DocumentChecks.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/udm.h"
#include "fiscal/services/QvNFe.h"
#include "payments/udmfiscal.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tests/nfce/FiscalShopFixture.h"

#include <QFile>
#include <QStringList>

#include <functional>
#include <vector>

namespace qvtest {

// The consumer identification dialog: records the documents it was opened
// with and leaves its scripted answer in Venda_cliente.cnpj.
class ScriptedConsumerDialog : public NeutralClientServices {
public:
    QStringList asked;
    // By default the operator confirms the document shown.
    std::function<QString(const QString&)> answer;
    ScriptedConsumerDialog() { reset(); }
    void reset()
    {
        asked.clear();
        answer = [](const QString& documento) { return documento; };
    }
    void IdentifyConsumer(const QString& documento) override
    {
        asked << documento;
        terminal().Venda_cliente.cnpj = answer(documento);
    }
};

struct SoldItem {
    int codigo = SaleCatalogue::kArroz;
    double qtde = 1;
    double valor = 10; // valor_bruto_unitario
    double desconto = 0; // desconto_percentual
    double arredondamento = 0; // valor_arredondamento_unitario
    double encargos = 0; // vl_encargos (per unit)
    QString barra; // empty: the product's GTIN
};

inline SoldItem Item(int codigo, double qtde, double valor)
{
    SoldItem i;
    i.codigo = codigo;
    i.qtde = qtde;
    i.valor = valor;
    return i;
}

struct Payment {
    QString forma = QStringLiteral("DINHEIRO");
    double liquido = 10;
    int tpIntegra = 0;
    int evento = 0;
    QString nsu, e2e, cAut, cnpj;
};

inline Payment Pago(const QString& forma, double liquido, int tpIntegra = 0, int evento = 0)
{
    Payment p;
    p.forma = forma;
    p.liquido = liquido;
    p.tpIntegra = tpIntegra;
    p.evento = evento;
    return p;
}

struct RecordedSale {
    std::vector<SoldItem> itens{SoldItem{}};
    std::vector<Payment> pagamentos{Payment{}};
    int cliente = 0; // cupom.codigo; 0 names no client
    int tipo = 0; // tipo_de_venda (3 delivery)
    double frete = 0;
    int vendedor = 0; // codigo_func (usuarios)
    QStringList obs; // obs1_venda .. obs4_venda
};

inline RecordedSale Venda(std::vector<SoldItem> itens, std::vector<Payment> pagamentos)
{
    RecordedSale v;
    v.itens = std::move(itens);
    v.pagamentos = std::move(pagamentos);
    return v;
}

class RecordedSales : public FiscalShop {
protected:
    static constexpr const char* kCnpj = "11222333000181";

    void SetUp() override
    {
        FiscalShop::SetUp();
        if (!dbs_)
            return;
        Database& b = dm().dbdados;
        b.Exec("update sistema set cnpj='11.222.333/0001-81',ie='110.042.490.114',razao='MERCEARIA MODELO LTDA',"
               "fantasia='MERCEARIA MODELO',endereco='RUA UM',nro='100',bairro='CENTRO',cidade='SAO PAULO',uf='SP',"
               "cep='01001-000',telefone='1133334444',numero_nfce=41");
        b.Exec("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')");
        b.Exec("delete from composic");
        b.Exec("insert into usuarios (codigo,nome) values (7,'JOAO')");
        b.Exec("update formas set forma_nfce=12 where codigo=?", {SaleCatalogue::kPix});
        b.Exec("update formas set forma_nfce=3 where codigo=?", {SaleCatalogue::kCartao});
        setConfignf("operacao", 0);
        setConfignf("modalidade", 0);
        setConfignf("NFCE_Serie", 1);
        setConfignf("NFCe_CFOP_Sem_ST", "102");
        setConfignf("NFCe_CFOP_Com_ST", "405");
        setConfignf("NFCe_CFOP_Produtos_Com_ANP", "656");
        setConfignf("NFCe_CSOSN_Sem_ST", "102");
        setConfignf("NFCe_CSOSN_Com_ST", "500");
        setConfignf("NFCe_CSOSN_Produtos_Com_ANP", "500");
        setConfignf("NCM_Padrao", "2106.90.90");
        setConfignf("nfce_id_token", "000001");
        setConfignf("nfce_token", SecretStore::protect("0123456789ABCDEF0123456789ABCDEF", SecretKey::Shop));
        InstalarServicosDeClientes(&dialogo_);
    }

    // Writes the sale as recorded; its number.
    int record(const RecordedSale& v)
    {
        Database& b = dm().dbdados;
        const int numero = ++vendas_;
        b.Exec("insert into cupom (numero,data,codigo,movimento,tipo_de_venda,vl_frete,codigo_func) "
               "values (?,?,?,?,?,?,?)",
               {numero, QDate(2026, 3, 10), v.cliente, 27182818 + numero, v.tipo, v.frete, v.vendedor});
        int posicao = 0;
        for (const SoldItem& i : v.itens)
            b.Exec("insert into cupom1 (item,numero,codigo,barra,qtde,valor_bruto_unitario,desconto_percentual,"
                   "valor_arredondamento_unitario,vl_encargos) values (?,?,?,?,?,?,?,?,?)",
                   {numero * 1000 + ++posicao, numero, i.codigo,
                    i.barra.isEmpty() ? SaleCatalogue::barra(i.codigo) : i.barra, i.qtde, i.valor, i.desconto,
                    i.arredondamento, i.encargos});
        for (const Payment& p : v.pagamentos)
            b.Exec("insert into cupom2 (numero,forma,liquido,tpIntegra,evento,NSU,E2E,cAut,CNPJ) "
                   "values (?,?,?,?,?,?,?,?,?)",
                   {numero, p.forma, p.liquido, p.tpIntegra, p.evento, texto(p.nsu), texto(p.e2e), texto(p.cAut),
                    texto(p.cnpj)});
        if (!v.obs.isEmpty()) {
            QVariantList obs{numero};
            for (int i = 0; i < 4; ++i)
                obs << (i < v.obs.size() ? QVariant(v.obs[i]) : QVariant());
            b.Exec("insert into cupom6 (numero,obs1_venda,obs2_venda,obs3_venda,obs4_venda) values (?,?,?,?,?)",
                   SqlParams(obs));
        }
        return numero;
    }

public:
    static qvfiscal::TNFe& nota() { return dmfiscal().nfce().NotasFiscais().Items(0).NFe(); }
    static int notas() { return dmfiscal().nfce().NotasFiscais().Count(); }

protected:
    static QVariant texto(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

    ScriptedConsumerDialog dialogo_;
    int vendas_ = 0;
};

} // namespace qvtest

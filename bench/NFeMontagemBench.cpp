// The NF-e (model 55) of a 500-item document of the NF-e tables (SQLite):
// built from its rows (MontarNFe: the component set up, the model filled
// item by item, its XML written), beside writing the XML of the same model
// already built; both in turns (bench/SideBySide.h), with the medians and
// their ratio. The certificate is made at start with the test generator.
#include "bench/LojaFiscalDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/MontagemNFe.h"
#include "payments/udmfiscal.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Itens = 500;
constexpr int Documento = 1;

struct Loja : qvbench::LojaFiscalDeBancada {
    Loja() : LojaFiscalDeBancada(QStringLiteral("qvbench_nfe"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        ConfignfSettings(b).set(ConfignfField::NFE_Serie, 1);
        b.Exec(QStringLiteral("insert into nfe (numero,cNF,nNF,natOp,dEmi,tpNF,cnpj,nome,endereco,nro,bairro,cidade,"
                              "uf,cep,freteporcontade,NFe_Consumidor_Final,Total_ICMSTot_vFrete) values "
                              "(?,31415,42,'VENDA DE MERCADORIA',?,0,'12345678909','CLIENTE','RUA DOIS','20',"
                              "'CENTRO','SAO PAULO','SP','01002-000',0,true,50)"),
               {Documento, QDate::currentDate()});
        for (int i = 1; i <= Itens; ++i) {
            b.Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,ncm,venda,apagado) "
                                  "values (?,?,?,'UN','10063021',2.5,false)"),
                   {i, QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i)});
            b.Exec(
                QStringLiteral("insert into nfe1 (numero,item,codigo,cfop,ref,descricao,un,qtde,valor,desconto,csosn,"
                               "modalidade,modalidade_ST,ncm,cstipi,cst_pis_cofins,origem,VL_PROD,TOTAL_Vl_Prod,"
                               "VL_Frete_Distribuido) values (?,?,?,'102',?,?,'UN',2,2.5,1,'102',3,3,'10063021',"
                               "'53','07',0,2.5,5,0.1)"),
                {Documento, i, i, QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i)});
        }
        b.Exec(QStringLiteral("insert into nfe2 (numero,dup,venc,valor,forma) values (?,'001',?,2500,'DINHEIRO')"),
               {Documento, QDate::currentDate().addDays(30)});
        tx.commit();
    }
};

std::unique_ptr<Loja> g_loja;

void fim() { g_loja.reset(); }

void Montagem(benchmark::State& state)
{
    fim();
    g_loja = std::make_unique<Loja>();
    Loja& l = *g_loja;
    try {
        MontarNFe(Documento);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    qvbench::sideBySide(
        state, 20, [] {}, [] { MontarNFe(Documento); }, [&l] { l.fiscal.nfe().NotasFiscais().GerarNFe(); });
}

} // namespace

BENCHMARK(Montagem)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }

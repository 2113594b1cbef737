// Writing a whole note (key, every group, the document text): a one-item
// NFC-e as at the checkout and NF-e of 10 to 990 items. One operation is one
// GerarXml plus the document's text; "per_item" is the time per item. The
// flatness benchmark writes a 990-item note and 99 ten-item notes in turns:
// its "ratio" is the cost per item at 990 over that at 10, in processor time
// (a busy machine makes wall time swing between rounds by more than the
// difference measured).
#include "bench/SideBySide.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFeXmlWriter.h"
#include "platform/memory/AlocadorDoProcesso.h"

#include <benchmark/benchmark.h>

using namespace qvfiscal;

namespace {

TNFe Nota(int itens)
{
    TNFe n;
    n.infNFe.Versao = 4.00;
    n.Ide.cUF = 35;
    n.Ide.cNF = 40516372;
    n.Ide.natOp = "VENDA";
    n.Ide.modelo = itens == 1 ? 65 : 55;
    n.Ide.serie = 1;
    n.Ide.nNF = 1532;
    n.Ide.dEmi = EncodeDate(2025, 3, 4) + EncodeTime(10, 20, 30);
    n.Ide.tpNF = tnSaida;
    n.Ide.cMunFG = 3550308;
    n.Ide.indFinal = cfConsumidorFinal;
    n.Ide.indPres = pcPresencial;
    n.Ide.verProc = "Quorvel 1.0";
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.xNome = "MERCADINHO BOM PRECO LTDA";
    n.Emit.EnderEmit.xLgr = "RUA DAS FLORES";
    n.Emit.EnderEmit.nro = "100";
    n.Emit.EnderEmit.xBairro = "CENTRO";
    n.Emit.EnderEmit.cMun = 3550308;
    n.Emit.EnderEmit.xMun = "SAO PAULO";
    n.Emit.EnderEmit.UF = "SP";
    n.Emit.EnderEmit.CEP = 1001000;
    n.Emit.IE = "110042490114";
    n.Emit.CRT = crtSimplesNacional;
    if (n.Ide.modelo == 55) {
        n.Dest.CNPJCPF = "12345678909";
        n.Dest.xNome = "JOSE DA SILVA";
        n.Dest.EnderDest.xLgr = "AVENIDA BRASIL";
        n.Dest.EnderDest.nro = "2000";
        n.Dest.EnderDest.xBairro = "JARDIM AMERICA";
        n.Dest.EnderDest.cMun = 3550308;
        n.Dest.EnderDest.xMun = "SAO PAULO";
        n.Dest.EnderDest.UF = "SP";
        n.Dest.indIEDest = inNaoContribuinte;
    }
    for (int i = 1; i <= itens; ++i) {
        TDetCollectionItem& d = n.Det.New();
        d.Prod.nItem = i;
        d.Prod.cProd = std::to_string(1000 + i);
        d.Prod.cEAN = "7891000100103";
        d.Prod.cEANTrib = "7891000100103";
        d.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i);
        d.Prod.NCM = "10063021";
        d.Prod.CFOP = "5102";
        d.Prod.uCom = d.Prod.uTrib = "UN";
        d.Prod.qCom = d.Prod.qTrib = Currency::fromInt(2);
        d.Prod.vUnCom = d.Prod.vUnTrib = 25.9;
        d.Prod.vProd = Currency::fromRaw(518000);
        d.Imposto.vTotTrib = Currency::fromRaw(74600);
        d.Imposto.ICMS.CSOSN = csosn102;
        d.Imposto.PIS.CST = pis07;
        d.Imposto.COFINS.CST = cof07;
        d.Imposto.IBSCBS.CST = cst000;
        d.Imposto.IBSCBS.cClassTrib = "000001";
        d.Imposto.IBSCBS.gIBSCBS.vBC = 51.8;
        d.Imposto.IBSCBS.gIBSCBS.gCBS.pCBS = 0.9;
        d.Imposto.IBSCBS.gIBSCBS.gCBS.vCBS = 0.47;
    }
    n.Total.ICMSTot.vProd = Currency::fromRaw(518000LL * itens);
    n.Total.ICMSTot.vNF = n.Total.ICMSTot.vProd;
    n.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& p = n.pag.New();
    p.tPag = fpDinheiro;
    p.vPag = n.Total.ICMSTot.vNF;
    n.InfAdic.infCpl = "Obrigado pela preferencia!";
    n.infRespTec.CNPJ = "11444777000161";
    n.infRespTec.xContato = "SUPORTE";
    n.infRespTec.email = "suporte@example.com";
    n.infRespTec.fone = "1140028922";
    return n;
}

void Prepara(TNFeXmlWriter& writer)
{
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    TimeZoneConfGlobal().SetTimeZone("-03:00");
    writer.IdCSRT = 1;
    writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
}

void Escreve(TNFeXmlWriter& writer)
{
    writer.GerarXml();
    benchmark::DoNotOptimize(writer.Document().Xml());
}

void BM_GerarXml(benchmark::State& state)
{
    TNFe nfe = Nota(static_cast<int>(state.range(0)));
    TNFeXmlWriter writer(nfe);
    Prepara(writer);
    for ([[maybe_unused]] auto _ : state)
        Escreve(writer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CustoPorItemPlano(benchmark::State& state)
{
    TNFe grande = Nota(990), pequena = Nota(10);
    TNFeXmlWriter g(grande), p(pequena);
    Prepara(g);
    Prepara(p);
    qvbench::sideBySide<qvbench::ProcessCpuClock>(
        state, 9, [] {}, [&] { Escreve(g); },
        [&] {
            for (int i = 0; i < 99; ++i)
                Escreve(p);
        });
}

} // namespace

BENCHMARK(BM_GerarXml)->Arg(1)->Arg(10)->Arg(100)->Arg(500)->Arg(990)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CustoPorItemPlano)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The allocator is set as the program and qvtool set it, so that the writer
// is measured as they run it; bench_nfe_xml_writer_glibc leaves glibc's
// defaults, as a program that uses the fiscal library without that setting
// runs it.
int main(int argc, char** argv)
{
#ifndef QV_ALOCADOR_PADRAO
    qvplatform::AjustaAlocadorDoProcesso();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

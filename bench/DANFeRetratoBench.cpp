// A three-page portrait DANFE written to an in-memory PDF through the whole
// layout (bands, fonts, item rows, barcodes, page numbers), beside a bare
// QPainter on QPdfWriter drawing the same texts at the same places on three
// A4 pages, in turns; the counters give both medians and their ratio.
#include "bench/ImpressoContraQPainter.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"

using namespace qvfiscal;

namespace {

// Enough items for three pages.
void Nota(TNFe& n)
{
    n.infNFe.ID = "NFe35250311222333000181550010000010011271828180";
    n.infNFe.Versao = 4.0;
    n.Ide.serie = 1;
    n.Ide.nNF = 1001;
    n.Ide.natOp = "VENDA DE MERCADORIA";
    n.Ide.dEmi = EncodeDate(2025, 3, 10);
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.xNome = "MERCEARIA MODELO LTDA";
    n.Dest.CNPJCPF = "11144477735";
    n.Dest.xNome = "MARIA DA SILVA";
    for (int i = 0; i < 130; ++i) {
        auto& det = n.Det.New();
        det.Prod.cProd = std::to_string(1000 + i);
        det.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i + 1);
        det.Prod.NCM = "19053100";
        det.Prod.CFOP = "5102";
        det.Prod.uCom = "UN";
        det.Prod.qCom = Currency::fromDouble(2);
        det.Prod.vUnCom = 5.5;
        det.Prod.vProd = Currency::fromDouble(11);
    }
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135250000012345";
}

struct Retrato : qvbench::ImpressoDeBancada<TQvNFeDANFeRL> {
    Retrato()
    {
        Nota(nota);
        InstalarFormulariosDANFe();
        TfrlDANFeRLRetrato form;
        form.fpNFe = &nota;
        form.fpDANFe = &impresso;
        paginas = form.Preparar();
    }
};

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecutarImpresso(argc, argv, "DANFeRetrato3PaginasContraQPainter", [](benchmark::State& state) {
        static Retrato r;
        r.ContraQPainter(state);
    });
}

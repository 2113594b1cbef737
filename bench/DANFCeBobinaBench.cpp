// A 30-item DANFCe on an 80 mm roll written to an in-memory PDF through the
// whole layout (stacked bands, item lines in the monospace face, QR code),
// beside a bare QPainter on QPdfWriter drawing the same text lines and QR
// image on one page of the same size, in turns; the counters give both
// medians and their ratio.
#include "bench/ImpressoContraQPainter.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/printouts/QvNFeDANFCeFortes.h"

using namespace qvfiscal;

namespace {

void Nota(TNFe& n)
{
    n.infNFe.ID = "NFe35250311222333000181650010000010011271828183";
    n.infNFe.Versao = 4.0;
    n.Ide.cUF = 35;
    n.Ide.serie = 1;
    n.Ide.nNF = 1001;
    n.Ide.dEmi = EncodeDate(2025, 3, 10);
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.xNome = "MERCEARIA MODELO LTDA";
    n.Emit.EnderEmit.xLgr = "Rua Um";
    n.Emit.EnderEmit.xMun = "Sao Paulo";
    for (int i = 0; i < 30; ++i) {
        auto& det = n.Det.New();
        det.Prod.nItem = i + 1;
        det.Prod.cProd = std::to_string(1000 + i);
        det.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i + 1);
        det.Prod.uCom = "UN";
        det.Prod.qCom = Currency::fromDouble(2);
        det.Prod.vUnCom = 5.5;
        det.Prod.vProd = Currency::fromDouble(11);
    }
    n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = Currency::fromDouble(330);
    auto& p = n.pag.New();
    p.tPag = fpDinheiro;
    p.vPag = Currency::fromDouble(330);
    n.infNFeSupl.qrCode =
        "https://www.nfce.fazenda.sp.gov.br/qrcode?p=35250311222333000181650010000010011271828183|2|1|1|"
        "8F3A2C1B0D4E5F60718293A4B5C6D7E8F9012345";
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135250000012345";
}

struct Bobina : qvbench::ImpressoDeBancada<TQvNFeDANFCeFortes> {
    Bobina()
    {
        Nota(nota);
        imagens = true;
        impresso.SetFormularioContinuo(true);
        impresso.FpNFe = &nota;
        TQvNFeDANFCeFortesFr form(impresso);
        paginas = form.Executar(false, false, fiPDF);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecutarImpresso(argc, argv, "DANFCeBobina30ItensContraQPainter", [](benchmark::State& state) {
        static Bobina b;
        b.ContraQPainter(state);
    });
}

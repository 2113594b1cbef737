// The NFC-e of a recorded 10-item sale (SQLite): built from the sale's rows
// (MontarNFCe: the component set up, the model filled), generated, signed and
// written to a file, beside generating, signing and writing the same model
// already built; both in turns (bench/SideBySide.h), with the medians and
// their ratio. The certificate is made at start with the test generator.
#include "bench/LojaFiscalDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/MontagemNFCe.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Items = 10;
constexpr int Venda = 1;

struct Loja : qvbench::LojaFiscalDeBancada {
    Loja() : LojaFiscalDeBancada(QStringLiteral("qvbench_nfce"))
    {
        Database& b = dm.dbdados;
        Transaction tx(b);
        ConfignfSettings(b).setValues(
            {{"NFCE_Serie", 1},
             {"NFCe_CFOP_Sem_ST", "102"},
             {"NFCe_CSOSN_Sem_ST", "102"},
             {"NCM_Padrao", "2106.90.90"},
             {"nfce_id_token", "000001"},
             {"nfce_token",
              SecretStore::protect(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), SecretKey::Shop)}});
        b.Exec(QStringLiteral("insert into cupom (numero,data,codigo,movimento) values (?,?,0,31415)"),
               {Venda, QDate::currentDate()});
        for (int i = 1; i <= Items; ++i) {
            b.Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,ncm,venda,apagado) "
                                  "values (?,?,?,'UN','10063021',2.5,false)"),
                   {i, QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i)});
            b.Exec(QStringLiteral("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) "
                                  "values (?,?,?,2,2.5)"),
                   {Venda * 1000 + i, Venda, i});
        }
        b.Exec(QStringLiteral("insert into cupom2 (numero,forma,liquido) values (?,'DINHEIRO',50)"), {Venda});
        tx.commit();
    }
    // Generated, signed and written as the archive would hold it.
    void assinarEGravar()
    {
        qvfiscal::TNotasFiscais& notas = fiscal.nfce().NotasFiscais();
        notas.GerarNFe();
        notas.Assinar();
        QFile f(ProgramFolder::file(QStringLiteral("temp/nfce_42.xml")));
        f.open(QIODevice::WriteOnly);
        const std::string& xml = notas.Items(0).XMLOriginal();
        f.write(xml.data(), static_cast<qint64>(xml.size()));
    }
};

std::unique_ptr<Loja> g_loja;

void fim() { g_loja.reset(); }

void Emissao(benchmark::State& state)
{
    fim();
    g_loja = std::make_unique<Loja>();
    Loja& l = *g_loja;
    try {
        MontarNFCe(0, 42, Venda);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    qvbench::sideBySide(
        state, 30, [] {},
        [&] {
            MontarNFCe(0, 42, Venda);
            l.assinarEGravar();
        },
        [&] { l.assinarEGravar(); });
}

} // namespace

BENCHMARK(Emissao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }

// A supplier's 500-item NF-e imported into a purchase on SQLite (the note
// read and its signature checked, the supplier, header, 500 items with their
// barcode matches and two installments in one transaction, the archive
// written), beside the bare work it stands on: the same file read by the
// note reader alone and a bare sqlite3 transaction of 500 inserts; both in
// turns (bench/SideBySide.h), with the medians and their ratio.
#include "bench/LojaFiscalDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "bench/SqliteBruto.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "products/ImportacaoCompra.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// Sizes both the note and the bare insert loop, so the two sides handle the same number of items.
// The totals and installments in Modelo are written out for 500, so a change here needs new
// figures there.
constexpr int Itens = 500;

// The supplier's note as path=value lines: 500 items, two installments.
std::string Modelo()
{
    std::string m = "infNFe.Versao=4\nIde.cUF=35\nIde.cNF=24681357\nIde.natOp=VENDA\nIde.modelo=55\nIde.serie=1\n"
                    "Ide.nNF=9001\nIde.dEmi=2025-03-10T09:59:00\nIde.tpNF=tnSaida\nIde.idDest=doInterna\n"
                    "Ide.cMunFG=3550308\nIde.tpImp=tiRetrato\nIde.tpEmis=teNormal\nIde.tpAmb=taHomologacao\n"
                    "Ide.finNFe=fnNormal\nIde.indFinal=cfNao\nIde.indPres=pcNao\n"
                    "Emit.CNPJCPF=11444777000161\nEmit.xNome=DISTRIBUIDORA SUL LTDA\nEmit.EnderEmit.xLgr=AV UM\n"
                    "Emit.EnderEmit.nro=1\nEmit.EnderEmit.xBairro=CENTRO\nEmit.EnderEmit.cMun=3550308\n"
                    "Emit.EnderEmit.xMun=SAO PAULO\nEmit.EnderEmit.UF=SP\nEmit.EnderEmit.CEP=1001000\n"
                    "Emit.IE=110042490114\nEmit.CRT=crtRegimeNormal\nDest.CNPJCPF=11222333000181\n"
                    "Dest.xNome=MERCEARIA MODELO LTDA\nDest.indIEDest=inContribuinte\nDest.IE=110042490114\n";
    // Det is indexed from 0 but nItem counts from 1: the first item is Det[0], nItem 1, code P0,
    // and the last is Det[499], nItem 500, code P499.
    for (int i = 0; i < Itens; ++i) {
        const std::string d = "Det[" + std::to_string(i) + "].";
        m += d + "Prod.nItem=" + std::to_string(i + 1) + "\n" + d + "Prod.cProd=P" + std::to_string(i) + "\n" + d
             + "Prod.cEAN=SEM GTIN\n" + d + "Prod.xProd=PRODUTO " + std::to_string(i) + "\n" + d + "Prod.NCM=19053100\n"
             + d + "Prod.CFOP=5102\n" + d + "Prod.uCom=UN\n" + d + "Prod.qCom=3\n" + d + "Prod.vUnCom=2\n" + d
             + "Prod.vProd=6\n" + d + "Prod.cEANTrib=SEM GTIN\n" + d + "Prod.uTrib=UN\n" + d + "Prod.qTrib=3\n" + d
             + "Prod.vUnTrib=2\n" + d + "Prod.vFrete=0.5\n" + d + "Prod.IndTot=itSomaTotalNFe\n" + d
             + "Imposto.ICMS.orig=oeNacional\n" + d + "Imposto.ICMS.CST=cst41\n";
    }
    // These sums follow from the loop: 500 items of 3 x 2 = 6 make 3000, 500 freights of 0.5 make
    // 250, and the 3250 total is split into two installments of 1625.
    m += "Total.ICMSTot.vProd=3000\nTotal.ICMSTot.vFrete=250\nTotal.ICMSTot.vNF=3250\n"
         "Transp.modFrete=mfContaEmitente\nCobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\n"
         "Cobr.Dup[0].vDup=1625\nCobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc=2025-05-10\nCobr.Dup[1].vDup=1625\n"
         "pag[0].tPag=fpBoletoBancario\npag[0].vPag=3250\n";
    return m;
}

// The note signed by the supplier's certificate (issued by `ac`, valid
// since before the note's date), with its protocol.
std::string NotaAutorizada(const qvtest::TestCertificateAuthority& ac, std::string& chave)
{
    // The CNPJ here is the same as Emit.CNPJCPF in Modelo, so the signer is the note's issuer.
    qvtest::CertificateOptions fornecedor = qvtest::icpBrasilCompany("DISTRIBUIDORA SUL LTDA", "11444777000161");
    fornecedor.notBeforeSeconds = -5L * 365 * 86400;
    qvfiscal::TQvNFe signer;
    signer.Configuracoes().Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
    signer.Configuracoes().Certificados().SetDadosPFX(ac.issue(fornecedor).pkcs12(""));
    signer.Configuracoes().Certificados().SetSenha("");
    qvfiscal::NotaFiscal& n = signer.NotasFiscais().Add();
    n.LerArqIni(Modelo());
    n.GerarXML();
    n.Assinar();
    std::string nota = n.XMLAssinado();
    // An XML declaration may stand only at the very start of a document. The note goes inside
    // nfeProc, which brings its own, so one at the front is cut, up to and including its two
    // closing characters.
    if (nota.rfind("<?xml", 0) == 0)
        nota.erase(0, nota.find("?>") + 2);
    // Handed back because the caller finds the imported purchase by this key when it clears it
    // between turns.
    chave = n.NumID();
    // The protocol names the digest of the note the authority received.
    const std::size_t d = nota.find("<DigestValue>") + 13;
    // d already points past the 13 characters of the opening tag, so the distance to the closing
    // tag is the length of the digest.
    const std::string digest = nota.substr(d, nota.find("</DigestValue>", d) - d);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
           "versao=\"4.00\">"
           + nota + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>X</verAplic><chNFe>" + chave
           + "</chNFe><dhRecbto>2025-03-10T10:01:00-03:00</dhRecbto><nProt>135250000009001</nProt><digVal>" + digest
           + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

class SQLiteCru {
public:
    explicit SQLiteCru(const QString& arquivo) : b_(arquivo) {}

    // 500 item rows in one transaction.
    void inserir()
    {
        // IMMEDIATE takes the write lock at once instead of at the first insert, and the one
        // transaction spares a commit per row.
        b_.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = nullptr;
        // Prepared once and rebound for each row. The fixed cost of 2.167 is the note's unit cost
        // with freight: (6 + 0.5) / 3.
        sqlite3_prepare_v2(b_.db(),
                           "insert into compra1 (numero,qtde,custo,refnfe,descricaonfe,barranfe,qCom,vUnCom) "
                           "values (?,3,2.167,?,'PRODUTO','SEM GTIN',3,2)",
                           -1, &s, nullptr);
        for (int i = 0; i < Itens; ++i) {
            // This number marks the bare rows; apagar deletes by it, so the two must stay equal.
            sqlite3_bind_int(s, 1, 999999);
            const std::string ref = "P" + std::to_string(i);
            // SQLite takes its own copy of the text, since ref dies at the end of each pass while
            // the binding outlasts the reset.
            sqlite3_bind_text(s, 2, ref.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(s);
            // A stepped statement must be reset before it can take new values for the next row.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        b_.exec("COMMIT");
    }
    void apagar() { b_.exec("delete from compra1 where numero=999999"); }

private:
    qvbench::SqliteBruto b_;
};

std::unique_ptr<qvbench::LojaFiscalDeBancada> g_loja;

// Runs at the start of Importacao and again as the cleanup given to main, which releases the shop
// while the QApplication still exists. With no shop held, the reset does nothing.
void fim()
{
    qvfiscal::DefinirArquivoRaizesICPBrasil({});
    g_loja.reset();
}

void Importacao(benchmark::State& state)
{
    // The old shop goes first: assigning alone would build the new one while the old was still
    // alive.
    fim();
    g_loja = std::make_unique<qvbench::LojaFiscalDeBancada>(QStringLiteral("qvbench_compra"));
    std::string chave;
    // The supplier's certification authority is one of the ICP-Brasil roots
    // the shop trusts.
    const qvtest::TestCertificateAuthority ac("AC FORNECEDORES BANCADA", -10L * 365 * 86400);
    const QString raizes = ProgramFolder::file(QStringLiteral("raizes-icp-brasil.pem"));
    QFile r(raizes);
    r.open(QIODevice::WriteOnly);
    const std::string pem = ac.certificate().certificatePem();
    r.write(pem.data(), static_cast<qint64>(pem.size()));
    // Closing flushes the certificate to disk before the path is handed over as the roots file.
    r.close();
    qvfiscal::DefinirArquivoRaizesICPBrasil(raizes.toStdString());
    const std::string nota = NotaAutorizada(ac, chave);
    const QString arquivo = ProgramFolder::file(QStringLiteral("compra.xml"));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(nota.data(), static_cast<qint64>(nota.size()));
    f.close();
    // A second connection to the shop's own database file, so both sides write to the same tables.
    // As a local it closes before the cleanup releases the shop.
    SQLiteCru cru(g_loja->sharedFile());
    Database& b = g_loja->dm.dbdados;
    bool importou = true;
    qvbench::sideBySide(
        state, 10,
        [&] {
            // Each side starts with no purchase of the key.
            b.Exec(QStringLiteral("delete from compra1 where numero in (select numero from compra where chave=?)"),
                   {QString::fromStdString(chave)});
            b.Exec(QStringLiteral("delete from compra2 where numero in (select numero from compra where chave=?)"),
                   {QString::fromStdString(chave)});
            // The header goes last: the two deletes above find their purchase numbers through it,
            // and without it they would match nothing and leave the items and installments behind.
            b.Exec(QStringLiteral("delete from compra where chave=?"), {QString::fromStdString(chave)});
            cru.apagar();
        },
        [&] { importou &= ImportarCompraNFe(arquivo).resultado == ResultadoImportacao::Importada; },
        [&] {
            // A new note for each turn, declared before the reader that holds its address so that
            // it outlives it.
            qvfiscal::TNFe n;
            qvfiscal::TNFeXmlReader leitor(&n);
            leitor.CarregarArquivo(arquivo.toStdString());
            leitor.LerXml();
            benchmark::DoNotOptimize(n.Det.Count());
            cru.inserir();
        });
    // Looked at once after all turns, so the check adds nothing to the timed work; a failed import
    // marks the benchmark as an error.
    if (!importou)
        state.SkipWithError("the note was not imported");
}

} // namespace

// One iteration, because the function builds its shop and takes its turns within a single call;
// manual time keeps that setup out of the reported figure.
BENCHMARK(Importacao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runQtBenchmarks<QApplication>(argc, argv, fim); }

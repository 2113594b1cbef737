// The IBPT tax-burden table and the number-voiding files from the shell.
#include "tools/qvtool/IBPTCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/QvIBPTax.h"
#include "tools/qvtool/CommandRegistry.h"

#include <ostream>

namespace qvtool {

namespace {

// The text that readFileArgument returns is dropped here, because AbrirTabela reads the file again
// from its path. A false from AbrirTabela ends the verb as a usage error. Set OnErroImportacao
// before calling this, since the import happens inside.
void abrir(qvfiscal::TQvIBPTax& ibpt, const std::string& arquivo)
{
    readFileArgument(arquivo);
    if (!ibpt.AbrirTabela(arquivo))
        throw UsageError{"no row in \"" + arquivo + "\""};
}

} // namespace

void registerIBPTCommands(CommandRegistry& r)
{
    r.add(
        {"IBPTProcurar", "<csv file> <code> [partial]",
         "rates of a code in the IBPT table (\"<ex>;<table>;<federal>;<imported>;<state>;<municipal>;<description>\")",
         [](const Args& a, std::ostream& out, std::ostream& err) {
             requireArgs(a, 2, 3);
             qvfiscal::TQvIBPTax ibpt;
             // Import messages go to err, so out carries nothing but the result line.
             ibpt.OnErroImportacao = [&](const std::string&, const std::string& e) { err << e << '\n'; };
             abrir(ibpt, a[0]);
             std::string ex, descricao;
             // Procurar hands its results back through these variables, which are printed only
             // after it returned true.
             qvfiscal::TQvIBPTaxTabela tabela = qvfiscal::tabNCM;
             double fn = 0, fi = 0, est = 0, mun = 0;
             // The size test comes first because a[2] exists only when three arguments were given.
             // A code that is not found is an answer on out, told apart from a hit by exit code 1.
             if (!ibpt.Procurar(a[1], ex, descricao, tabela, fn, fi, est, mun, a.size() > 2 && a[2] == "partial")) {
                 out << "não encontrado\n";
                 return 1;
             }
             out << ex << ';' << tabela << ';' << qvfiscal::FloatToStr(fn) << ';' << qvfiscal::FloatToStr(fi) << ';'
                 << qvfiscal::FloatToStr(est) << ';' << qvfiscal::FloatToStr(mun) << ';' << descricao << '\n';
             return 0;
         }});
    r.add({"IBPTExportar", "<csv file> <TXT|CSV|DSV|XML|HTML> <output file>",
           "writes the IBPT table in one of its export formats (prints the row count)",
           [](const Args& a, std::ostream& out, std::ostream& err) {
               requireArgs(a, 3, 3);
               // The position in this list is cast to TQvIBPTaxExporta below, so the order must
               // stay that of the enum: "CSV" gives 1 and "HTML" gives 4. The comparison is exact,
               // so "csv" is refused.
               static const char* tipos[] = {"TXT", "CSV", "DSV", "XML", "HTML"};
               int tipo = -1;
               for (int i = 0; i < 5; ++i)
                   if (a[1] == tipos[i])
                       tipo = i;
               // The format is settled before the table is opened, so a wrong one costs no import
               // and writes no file.
               if (tipo < 0)
                   throw UsageError{"format must be TXT, CSV, DSV, XML or HTML"};
               qvfiscal::TQvIBPTax ibpt;
               ibpt.OnErroImportacao = [&](const std::string&, const std::string& e) { err << e << '\n'; };
               abrir(ibpt, a[0]);
               ibpt.Exportar(a[2], static_cast<qvfiscal::TQvIBPTaxExporta>(tipo));
               // The count is taken from the table loaded in memory, not from the file just
               // written.
               out << ibpt.Itens().Count() << '\n';
               return 0;
           }});
    r.add({"LerInutilizacao", "<inutNFe or ProcInutNFe file>",
           "reads a voiding request or legal file (\"<Id> <cStat> <nProt> <first>-<last>\")",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 1, 1);
               readFileArgument(a[0]);
               qvfiscal::TinutNFe inut;
               // One reader serves both kinds of file, and a false from it means that the file is
               // neither, which is reported as a usage error.
               if (!inut.LerXML(a[0]))
                   throw UsageError{"not a voiding document: \"" + a[0] + "\""};
               out << inut.ID << ' ' << inut.RetInutNFe.cStat << ' ' << inut.RetInutNFe.nProt << ' ' << inut.nNFIni
                   << '-' << inut.nNFFin << '\n';
               return 0;
           }});
}

} // namespace qvtool

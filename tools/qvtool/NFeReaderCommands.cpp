// qvtool routines of the NF-e reader: a stored or received note printed as
// the path=value lines that ModeloNFe reads, so that a note can be read,
// edited and written again from the shell.
#include "tools/qvtool/NFeReaderCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/StandardStreams.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>
#include <random>

namespace qvtool {

namespace {

// Fragments a damaged or hostile note may carry where its bytes were cut,
// doubled or replaced.
const char* const kFragmentos[] = {"<",
                                   ">",
                                   "&",
                                   "&amp;",
                                   "&#0;",
                                   "&#x110000;",
                                   "\"",
                                   "'",
                                   "<![CDATA[",
                                   "]]>",
                                   "<!--",
                                   "-->",
                                   "</det>",
                                   "<det nItem=\"1\">",
                                   "\xC3",
                                   "\xFF\xFE",
                                   "\x80",
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                   "<!DOCTYPE NFe [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>",
                                   "&e;",
                                   "xmlns:p=\"urn:x\"",
                                   "<p:x/>",
                                   "versao=\"9.99\"",
                                   "<vProd>-1e308</vProd>",
                                   "<qCom>NaN</qCom>",
                                   "<dhEmi>9999-99-99T99:99:99</dhEmi>"};

// One to four cuts, copies, replaced bytes or inserted fragments.
std::string Mutar(std::string nota, std::mt19937& rng)
{
    // Draws an index from 0 to n - 1. Zero needs its own answer because n - 1 would wrap around to
    // the largest size_t.
    auto ate = [&](std::size_t n) {
        return n == 0 ? std::size_t(0) : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    // ate(4) gives 0 to 3, hence one to four changes.
    const std::size_t vezes = 1 + ate(4);
    // A change can leave the note empty, and then there is no position left to draw, so the loop
    // stops early.
    for (std::size_t v = 0; v < vezes && !nota.empty(); ++v) {
        const std::size_t pos = ate(nota.size());
        // The length stays within the text: with 100 bytes and position 90 the limit is the
        // smaller of 64 and 10, so len is 1 to 10. Positions count bytes, so a multi-byte
        // character may be split.
        const std::size_t len = 1 + ate(std::min<std::size_t>(64, nota.size() - pos));
        switch (ate(5)) {
        // The new byte may be any of the 256 values, including the one already there.
        case 0: nota[pos] = static_cast<char>(ate(256)); break;
        case 1: nota.erase(pos, len); break;
        // The piece is copied by substr before the insertion moves anything. The + 1 allows the
        // copy to land after the last byte.
        case 2: nota.insert(ate(nota.size() + 1), nota.substr(pos, len)); break;
        case 3: nota.insert(pos, kFragmentos[ate(std::size(kFragmentos))]); break;
        // Draw 4 cuts off the tail and keeps the first pos bytes; position 0 empties the note.
        default: nota.resize(pos); break;
        }
    }
    return nota;
}

} // namespace

void registerNFeReaderCommands(CommandRegistry& registry)
{
    registry.add({"LerNFe", "<file.xml|->",
                  "reads an NF-e or nfeProc XML file and prints the note, one path=value line per property "
                  "(codes read with a guess are reported on stderr)",
                  [](const Args& a, std::ostream& out, std::ostream& err) {
                      requireArgs(a, 1, 1);
                      qvfiscal::TNFe nfe;
                      // The reader fills nfe through this pointer, so nfe has to be declared
                      // before it and live at least as long.
                      qvfiscal::TNFeXmlReader leitor(&nfe);
                      if (a[0] == "-")
                          leitor.CarregarArquivo(standardInput());
                      else
                          leitor.CarregarArquivo(a[0]);
                      // Loading only supplies the text. The note is filled here, so warnings and
                      // dump come afterwards.
                      leitor.LerXml();
                      // Warnings go to the error stream, which keeps the standard output usable as
                      // input for ModeloNFe.
                      for (const std::string& aviso : leitor.Avisos)
                          err << "Aviso: " << aviso << '\n';
                      out << qvfiscal::DumpModel(nfe);
                      return 0;
                  }});
    registry.add({"FuzzLerNFe", "<file.xml> <count> [seed]",
                  "reads <count> mutated copies of a note (bytes cut, doubled, replaced, markup fragments "
                  "inserted) and prints how many were read and how many refused; a crash is the failure",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 3);
                      // The file is read once. Mutar takes its text by value, so each round starts
                      // from the intact note and changes do not pile up.
                      const std::string nota = qvfiscal::CarregaArquivoTexto(a[0]);
                      const unsigned long quantas = std::stoul(a[1]);
                      // Without a seed the generator starts from 1, so a run can be repeated. The
                      // generator is shared by the rounds, so reaching a given copy again means
                      // running those before it too. Another standard library may draw differently
                      // from the same seed.
                      std::mt19937 rng(a.size() > 2 ? static_cast<std::mt19937::result_type>(std::stoul(a[2])) : 1u);
                      unsigned long lidas = 0;
                      unsigned long recusadas = 0;
                      for (unsigned long i = 0; i < quantas; ++i) {
                          // A new note and reader for each copy keep values of one round out of
                          // the next.
                          qvfiscal::TNFe nfe;
                          qvfiscal::TNFeXmlReader leitor(&nfe);
                          leitor.Arquivo = Mutar(nota, rng);
                          try {
                              leitor.LerXml();
                              // The text is thrown away. The call is there to walk the whole model
                              // after a damaged note was accepted, and an exception from it counts
                              // as a refusal.
                              qvfiscal::DumpModel(nfe);
                              ++lidas;
                          } catch (const std::exception&) {
                              // A refusal is a normal outcome for a damaged note, so it is only
                              // counted.
                              ++recusadas;
                          }
                      }
                      // Each finished round adds to exactly one counter, so the two add up to the
                      // requested count, and the exit code is 0 however many were refused.
                      out << quantas << " notas mutadas: " << lidas << " lidas, " << recusadas << " recusadas\n";
                      return 0;
                  }});
}

} // namespace qvtool

// qvtool routines of the NF-e reader: a stored or received note printed as
// the path=value lines that ModeloNFe reads, so that a note can be read,
// edited and written again from the shell.
#include "tools/qvtool/NFeReaderCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tools/qvtool/CommandRegistry.h"

#include <iostream>
#include <iterator>
#include <ostream>

namespace qvtool {

void registerNFeReaderCommands(CommandRegistry& registry)
{
    registry.add({"LerNFe", "<file.xml|->",
                  "reads an NF-e or nfeProc XML file and prints the note, one path=value line per property "
                  "(codes read with a guess are reported on stderr)",
                  [](const Args& a, std::ostream& out, std::ostream& err) {
                      requireArgs(a, 1, 1);
                      qvfiscal::TNFe nfe;
                      qvfiscal::TNFeXmlReader leitor(&nfe);
                      if (a[0] == "-")
                          leitor.CarregarArquivo(std::cin);
                      else
                          leitor.CarregarArquivo(a[0]);
                      leitor.LerXml();
                      for (const std::string& aviso : leitor.Avisos)
                          err << "Aviso: " << aviso << '\n';
                      out << qvfiscal::DumpModel(nfe);
                      return 0;
                  }});
}

} // namespace qvtool

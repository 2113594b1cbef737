/*
 * Puts the carried schemas on disk, either on request through InstalarSchemas or while another
 * command resolves its optional schema folder. Both ways end in InstalarSchemasOficiais and share
 * the same default folder.
 */
#include "tools/qvtool/SchemaCommands.h"

#include "fiscal/services/SchemasOficiais.h"

#include <filesystem>
#include <ostream>

namespace qvtool {

std::string schemaFolderArgument(const Args& a, std::size_t& i)
{
    // The post-increment hands back the folder and leaves i on the argument after it: with i = 1
    // and a folder at a[1], i becomes 2.
    if (i < a.size() && std::filesystem::is_directory(a[i]))
        return a[i++];
    // For an existing file i stays put, so the caller reads that same argument next.
    if (i < a.size() && !std::filesystem::is_regular_file(a[i]))
        throw UsageError{"not a schema folder nor a file: \"" + a[i] + "\""};
    const std::string pasta = qvfiscal::PastaSchemasDoPrograma();
    qvfiscal::InstalarSchemasOficiais(pasta);
    return pasta;
}

void registerSchemaCommands(CommandRegistry& r)
{
    r.add({"InstalarSchemas", "[<folder>]",
           "writes the tax authority's schemas carried by the program into the folder (by default the program "
           "folder's \"schemas\"), keeping the files already there: \"<count> schema(s) instalado(s) em <folder>\"",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 0, 1);
               const std::string pasta = a.empty() ? qvfiscal::PastaSchemasDoPrograma() : a[0];
               const std::size_t n = qvfiscal::InstalarSchemasOficiais(pasta);
               out << n << " schema(s) instalado(s) em " << pasta << '\n';
               return 0;
           }});
}

} // namespace qvtool

#include "fiscal/base/XmlC14N.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/XmlTexto.h"

#include <libxml/c14n.h>
#include <libxml/xmlIO.h>

namespace qvfiscal {

namespace {

struct Subarvore {
    xmlNodePtr apex;
    xmlNodePtr excluir;
};

// A node is in the subset when it lies under the apex and not under the
// excluded element. Namespace nodes are judged by their element.
int visivel(void* userData, xmlNodePtr node, xmlNodePtr parent)
{
    const auto* s = static_cast<const Subarvore*>(userData);
    xmlNodePtr n = (node == nullptr || node->type == XML_NAMESPACE_DECL) ? parent : node;
    bool dentro = s->apex == nullptr;
    for (; n; n = n->parent) {
        if (n == s->excluir)
            return 0;
        if (n == s->apex) {
            dentro = true;
            if (!s->excluir)
                break;
        }
    }
    return dentro ? 1 : 0;
}

} // namespace

std::string CanonizarSubarvore(xmlDocPtr doc, xmlNodePtr apex, xmlNodePtr excluir)
{
    std::string texto;
    xmlOutputBufferPtr out = SaidaParaTexto(texto);
    if (!out)
        throw EQvDFeException("Erro ao aplicar transformação C14N");
    Subarvore s{apex, excluir};
    const bool usaSubconjunto = apex != nullptr || excluir != nullptr;
    int r = xmlC14NExecute(doc, usaSubconjunto ? visivel : nullptr, usaSubconjunto ? &s : nullptr, XML_C14N_1_0,
                           nullptr, 0, out);
    xmlOutputBufferClose(out);
    if (r < 0 || texto.empty())
        throw EQvDFeException("Erro ao aplicar transformação C14N");
    return texto;
}

} // namespace qvfiscal

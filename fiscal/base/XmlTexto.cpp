#include "fiscal/base/XmlTexto.h"

#include <libxml/xmlsave.h>

namespace qvfiscal {

namespace {

int acrescentar(void* contexto, const char* bytes, int tamanho)
{
    static_cast<std::string*>(contexto)->append(bytes, static_cast<std::size_t>(tamanho));
    return tamanho;
}

} // namespace

xmlOutputBufferPtr SaidaParaTexto(std::string& texto)
{
    return xmlOutputBufferCreateIO(acrescentar, nullptr, &texto, nullptr);
}

namespace {

template <typename Salvar> long salvarEm(std::string& texto, int opcoes, Salvar&& salvar)
{
    xmlSaveCtxtPtr ctx = xmlSaveToIO(acrescentar, nullptr, &texto, "UTF-8", opcoes);
    if (!ctx)
        return SemContexto;
    const long rc = salvar(ctx);
    xmlSaveClose(ctx);
    return rc;
}

} // namespace

long SalvarXmlEmTexto(xmlDocPtr doc, int opcoes, std::string& texto)
{
    return salvarEm(texto, opcoes, [doc](xmlSaveCtxtPtr ctx) { return xmlSaveDoc(ctx, doc); });
}

long SalvarNoEmTexto(xmlNodePtr no, int opcoes, std::string& texto)
{
    return salvarEm(texto, opcoes, [no](xmlSaveCtxtPtr ctx) { return xmlSaveTree(ctx, no); });
}

} // namespace qvfiscal

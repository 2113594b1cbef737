#include "fiscal/base/XmlTexto.h"

#include <libxml/xmlsave.h>

#include <memory>

namespace qvfiscal {

namespace {

// libxml2 hands a text over in pieces of a few kilobytes. They go into a
// buffer the thread keeps from one text to the next, and the finished text
// is copied out once, into a string of its exact size. A string grown in
// place (or blocks taken for each text) would, for a text of a megabyte,
// take memory the allocator has just had back from the system and fault it
// in page by page; how much it keeps depends on what ran before (a large
// note after small ones lost half its time that way), and a program that
// uses this library sets nothing of the allocator for it. The kept buffer
// is already in memory. Up to kGuardarAte is kept (a note of the most items
// the layout allows is well under it); a larger text gives its memory back.
constexpr std::size_t kGuardarAte = std::size_t{4} << 20;

struct BufferDaThread {
    std::string texto;
    bool emUso = false;
};
thread_local BufferDaThread tBuffer;

class Saida {
public:
    // Into the thread's buffer when it is free (a text can be written while
    // another is still open: then straight into its string).
    explicit Saida(std::string& destino)
        : destino_(destino), proprio_(!tBuffer.emUso), escrita_(proprio_ ? tBuffer.texto : destino)
    {
        if (proprio_) {
            tBuffer.emUso = true;
            escrita_.clear();
        }
    }
    ~Saida()
    {
        if (!proprio_)
            return;
        if (escrita_.capacity() > kGuardarAte)
            std::string().swap(escrita_);
        tBuffer.emUso = false;
    }
    Saida(const Saida&) = delete;
    Saida& operator=(const Saida&) = delete;

    void Acrescentar(const char* bytes, std::size_t n) { escrita_.append(bytes, n); }
    void Entregar()
    {
        if (proprio_)
            destino_.append(escrita_);
    }

private:
    std::string& destino_;
    bool proprio_;
    std::string& escrita_;
};

int acrescentar(void* contexto, const char* bytes, int tamanho)
{
    static_cast<Saida*>(contexto)->Acrescentar(bytes, static_cast<std::size_t>(tamanho));
    return tamanho;
}

int fechar(void* contexto)
{
    std::unique_ptr<Saida> saida(static_cast<Saida*>(contexto));
    saida->Entregar();
    return 0;
}

} // namespace

xmlOutputBufferPtr SaidaParaTexto(std::string& texto)
{
    auto saida = std::make_unique<Saida>(texto);
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(acrescentar, fechar, saida.get(), nullptr);
    if (buffer)
        static_cast<void>(saida.release()); // closed (and freed) by xmlOutputBufferClose
    return buffer;
}

namespace {

template <typename Salvar> long salvarEm(std::string& texto, int opcoes, Salvar&& salvar)
{
    Saida saida(texto);
    xmlSaveCtxtPtr ctx = xmlSaveToIO(acrescentar, nullptr, &saida, "UTF-8", opcoes);
    if (!ctx)
        return SemContexto;
    const long rc = salvar(ctx);
    xmlSaveClose(ctx);
    saida.Entregar();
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

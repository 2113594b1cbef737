#include "fiscal/base/XmlTexto.h"

#include <libxml/xmlsave.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qvfiscal {

namespace {

// What libxml2 hands over goes into the text while it fits (a large text is
// given the size of the last one written on the thread beforehand), and
// then into blocks of a fixed size joined into the text once at the end. A
// text that grew by doubling would, past a megabyte, be copied again at
// every step into memory just taken from the system (each step larger than
// the allocator keeps in its heap), so writing a large note would cost more
// per item than a small one; the blocks are the size the allocator keeps and
// hands back warm.
// The size of the last document written on this thread: the next is most
// often about as large (notes of one shop), and goes straight into a string
// of that size. Canonical forms (a signed part, then SignedInfo) and single
// nodes neither use nor change it: their sizes alternate.
thread_local std::size_t tUltimoTamanho = 0;

class SaidaEmBlocos {
public:
    SaidaEmBlocos(std::string& texto, bool estimar) : texto_(texto), estimar_(estimar)
    {
        if (estimar_ && tUltimoTamanho > kBloco && texto_.capacity() < texto_.size() + tUltimoTamanho)
            texto_.reserve(texto_.size() + tUltimoTamanho + tUltimoTamanho / 8);
        limite_ = std::max(kBloco, texto_.capacity());
    }

    void Acrescentar(const char* bytes, std::size_t n)
    {
        if (blocos_.empty() && texto_.size() + n <= limite_) {
            texto_.append(bytes, n);
            return;
        }
        if (blocos_.empty() || blocos_.back().size() + n > blocos_.back().capacity()) {
            blocos_.emplace_back();
            blocos_.back().reserve(std::max(kBloco, n));
        }
        blocos_.back().append(bytes, n);
    }
    // The blocks into the text, with one allocation of its final size.
    void Juntar()
    {
        std::size_t total = texto_.size();
        for (const std::string& b : blocos_)
            total += b.size();
        if (estimar_)
            tUltimoTamanho = total;
        if (blocos_.empty()) {
            // Far smaller than the last one: not kept in a string that large.
            if (texto_.capacity() > 2 * texto_.size() + kBloco)
                texto_.shrink_to_fit();
            return;
        }
        texto_.reserve(total);
        for (const std::string& b : blocos_)
            texto_ += b;
        blocos_.clear();
    }

private:
    static constexpr std::size_t kBloco = std::size_t{64} * 1024;
    std::string& texto_;
    bool estimar_;
    std::size_t limite_ = kBloco;
    std::vector<std::string> blocos_;
};

int acrescentar(void* contexto, const char* bytes, int tamanho)
{
    static_cast<SaidaEmBlocos*>(contexto)->Acrescentar(bytes, static_cast<std::size_t>(tamanho));
    return tamanho;
}

int fechar(void* contexto)
{
    std::unique_ptr<SaidaEmBlocos> saida(static_cast<SaidaEmBlocos*>(contexto));
    saida->Juntar();
    return 0;
}

} // namespace

xmlOutputBufferPtr SaidaParaTexto(std::string& texto)
{
    auto saida = std::make_unique<SaidaEmBlocos>(texto, false);
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(acrescentar, fechar, saida.get(), nullptr);
    if (buffer)
        static_cast<void>(saida.release()); // closed (and freed) by xmlOutputBufferClose
    return buffer;
}

namespace {

template <typename Salvar> long salvarEm(std::string& texto, int opcoes, bool documento, Salvar&& salvar)
{
    SaidaEmBlocos saida(texto, documento);
    xmlSaveCtxtPtr ctx = xmlSaveToIO(acrescentar, nullptr, &saida, "UTF-8", opcoes);
    if (!ctx)
        return SemContexto;
    const long rc = salvar(ctx);
    xmlSaveClose(ctx);
    saida.Juntar();
    return rc;
}

} // namespace

long SalvarXmlEmTexto(xmlDocPtr doc, int opcoes, std::string& texto)
{
    return salvarEm(texto, opcoes, true, [doc](xmlSaveCtxtPtr ctx) { return xmlSaveDoc(ctx, doc); });
}

long SalvarNoEmTexto(xmlNodePtr no, int opcoes, std::string& texto)
{
    return salvarEm(texto, opcoes, false, [no](xmlSaveCtxtPtr ctx) { return xmlSaveTree(ctx, no); });
}

} // namespace qvfiscal

/*
 * Builds the XML answers of the distribution service as plain strings, with fixed issuer data and
 * only the key, dates, codes or sequence left to the caller. The sample functions give the inner
 * documents, and retDistDFeInt wraps a list of them, passing each through gzipBytes and then
 * base64 unless the entry brings its own packed text. Nothing is kept between calls, so the same
 * arguments give the same XML. Arguments are inserted without XML escaping, so they must already
 * be valid as element text or attribute values.
 */
#include "tests/support/DistributedDocuments.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

namespace qvtest {

namespace {
const std::string ns = "http://www.portalfiscal.inf.br/nfe";
}

std::string sampleResNFe(const std::string& chave, const std::string& dhEmi)
{
    return "<resNFe xmlns=\"" + ns + "\" versao=\"1.01\"><chNFe>" + chave
           + "</chNFe><CNPJ>11222333000181</CNPJ><xNome>Fornecedor Exemplo Ltda</xNome><IE>110042490114</IE>"
             "<dhEmi>"
           + dhEmi
           + "</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF><digVal>ZGlnVmFs</digVal>"
             "<dhRecbto>2024-05-06T10:00:05-03:00</dhRecbto><nProt>135240000000123</nProt><cSitNFe>1</cSitNFe></"
             "resNFe>";
}

// Only the key, the event type and the sequence vary; the description, dates and protocol number
// stay fixed whatever type is asked for.
std::string sampleResEvento(const std::string& chave, const std::string& tpEvento, int nSeqEvento)
{
    return "<resEvento xmlns=\"" + ns + "\" versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>11222333000181</CNPJ><chNFe>"
           + chave + "</chNFe><dhEvento>2024-05-07T09:00:00-03:00</dhEvento><tpEvento>" + tpEvento
           + "</tpEvento><nSeqEvento>" + std::to_string(nSeqEvento)
           + "</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2024-05-07T09:00:03-03:00</dhRecbto>"
             "<nProt>135240000000200</nProt></resEvento>";
}

// The key goes in twice, as the note's Id with the "NFe" prefix and bare in the protocol's chNFe,
// so a reader may take it from either. cStat changes the protocol's status alone, and its text
// stays the same. The note carries no signature.
std::string sampleNfeProc(const std::string& chave, int cStat)
{
    return "<nfeProc xmlns=\"" + ns + "\" versao=\"4.00\"><NFe xmlns=\"" + ns + "\"><infNFe Id=\"NFe" + chave
           + "\" versao=\"4.00\"><ide><cUF>35</cUF><mod>55</mod><dhEmi>2024-05-06T11:00:00-03:00</dhEmi><tpNF>1</tpNF>"
             "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>Fornecedor Exemplo Ltda</xNome><IE>110042490114</IE></emit>"
             "<total><ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt>"
             "<tpAmb>2</tpAmb><chNFe>"
           + chave
           + "</chNFe><dhRecbto>2024-05-06T11:00:04-03:00</dhRecbto>"
             "<nProt>135240000000124</nProt><digVal>ZGlnMg==</digVal><cStat>"
           + std::to_string(cStat) + "</cStat><xMotivo>Situacao</xMotivo></infProt></protNFe></nfeProc>";
}

std::string sampleProcEventoNFe(const std::string& chave, const std::string& tpEvento, int nSeqEvento)
{
    // The Id needs the sequence in two digits while nSeqEvento carries it unpadded: 1 becomes "01"
    // in the Id, and 12 stays "12". With a 44-digit key the Id has 2 + 6 + 44 + 2 = 54 characters.
    const std::string seq = (nSeqEvento < 10 ? "0" : "") + std::to_string(nSeqEvento);
    return "<procEventoNFe xmlns=\"" + ns + "\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID" + tpEvento
           + chave + seq + "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave
           + "</chNFe><dhEvento>2024-05-08T08:00:00-03:00</dhEvento><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>"
           + std::to_string(nSeqEvento)
           + "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
             "<descEvento>Carta de Correcao</descEvento><xCorrecao>Peso bruto correto: 10 kg</xCorrecao></detEvento>"
             "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
             "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>"
           + chave + "</chNFe><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>" + std::to_string(nSeqEvento)
           + "</nSeqEvento><dhRegEvento>2024-05-08T08:00:02-03:00</dhRegEvento><nProt>135240000000300</nProt>"
             "</infEvento></retEvento></procEventoNFe>";
}

std::string gzipBytes(const std::string& bytes)
{
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buf[65536];
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        // With Z_FINISH, deflate returns Z_OK while output remains that did not fit in the buffer,
        // so the loop drains it 64 KB at a time. Z_STREAM_END ends it. Empty input still yields a
        // complete gzip stream.
        rc = deflate(&z, Z_FINISH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    deflateEnd(&z);
    return out;
}

std::string base64(const std::string& bytes)
{
    // Every started group of three bytes takes four characters, and EVP_EncodeBlock also writes a
    // closing NUL, hence the extra byte. Four bytes of input reserve 4 * 2 + 1 = 9, and the
    // returned length of 8 then cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string retDistDFeInt(int cStat, const std::string& xMotivo, const std::vector<DocZip>& docs,
                          const std::string& ultNSU, const std::string& maxNSU)
{
    std::string x = "<retDistDFeInt xmlns=\"" + ns
                    + "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.5.11</verAplic>"
                      "<cStat>"
                    + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo
                    + "</xMotivo><dhResp>2024-05-09T12:00:00-03:00</dhResp><ultNSU>" + ultNSU + "</ultNSU><maxNSU>"
                    + maxNSU + "</maxNSU>";
    // With no documents the batch element is left out altogether rather than sent empty. Inside
    // it, a non-empty `packed` goes out exactly as given, which is how a test sends text that is
    // not valid Base64 or gzip.
    if (!docs.empty()) {
        x += "<loteDistDFeInt>";
        for (const auto& d : docs)
            x += "<docZip NSU=\"" + d.nsu + "\" schema=\"" + d.schema + "\">"
                 + (d.packed.empty() ? base64(gzipBytes(d.content)) : d.packed) + "</docZip>";
        x += "</loteDistDFeInt>";
    }
    return x + "</retDistDFeInt>";
}

} // namespace qvtest

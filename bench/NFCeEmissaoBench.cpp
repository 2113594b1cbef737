// The NFC-e of a recorded sale (SQLite), three ways, each beside its bare
// reference in turns (bench/SideBySide.h), with the medians and their ratio:
//   Emissao   the 10-item note built from the sale's rows (MontarNFCe: the
//             component set up, the model filled), generated, signed and
//             written to a file, beside generating, signing and writing the
//             same model already built.
//   AssinadaEValidada  the note of a 50- and of a 500-item sale as the
//             counter issues it: built from the sale's rows (MontarNFCe),
//             generated, signed (with its QR supplement), validated against
//             the authority's schema and written to its file; beside the
//             raw libraries doing the same: sqlite3 reading the sale, its
//             lines with their products' columns and its payments, then
//             libxml2 and OpenSSL on the same document: its elements made
//             one by one from their final texts, infNFe canonicalised and
//             digested, SignedInfo canonicalised and signed with the key
//             read once, the supplement added, validated with the schema
//             parsed once, written out once.
//   EtiquetaAposNFCe  a scale-label lookup of the sale road
//             (LocalizaProdutoVendaPelaBalanca) right after an NFC-e was
//             built, beside the bare indexed sqlite3 select of the columns a
//             line takes (bench/LinhaBruta.h) by the same code, over a
//             catalogue of 100,000 and of 1,000,000 products.
// The certificate is made at start with the test generator.
#include "bench/LinhaBruta.h"
#include "bench/LojaFiscalDeBancada.h"
#include "bench/QtBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/ProdutoVenda.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "fiscal/base/SchemaFolder.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SchemasOficiais.h"
#include "nfce/MontagemNFCe.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Items = 10;
constexpr int Venda = 1;
constexpr int ItensGrande = 50;
constexpr int VendaGrande = 2;
constexpr int ItensEnorme = 500;
constexpr int VendaEnorme = 3;
const char* const kCSC = "0123456789ABCDEF0123456789ABCDEF";

struct Loja : qvbench::LojaFiscalDeBancada {
    const int produtos;
    // A catalogue of `produtos` products (scale codes from 1 up to 999,999),
    // a 10-item and a 50-item sale of its first products, and the
    // authority's schemas where a new install has them.
    explicit Loja(int catalogo) : LojaFiscalDeBancada(QStringLiteral("qvbench_nfce")), produtos(catalogo)
    {
        qvfiscal::InstalarSchemasOficiais(ProgramFolder::file(QStringLiteral("schemas")).toStdString());
        Database& b = dm.dbdados;
        Transaction tx(b);
        ConfignfSettings(b).setValues(
            {{"NFCE_Serie", 1},
             {"NFCe_CFOP_Sem_ST", "102"},
             {"NFCe_CSOSN_Sem_ST", "102"},
             {"NCM_Padrao", "2106.90.90"},
             {"nfce_id_token", "000001"},
             {"nfce_token", SecretStore::protect(QString::fromLatin1(kCSC), SecretKey::Shop)}});
        for (int i = 1; i <= produtos; ++i)
            b.Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,ncm,venda,apagado,codigo_balanca) "
                                  "values (?,?,?,'UN','10063021',2.5,false,?)"),
                   {i, QStringLiteral("R%1").arg(i), QStringLiteral("PRODUTO %1").arg(i),
                    i < 1000000 ? QVariant(QString::number(i)) : QVariant()});
        for (const auto& [venda, itens] : {std::pair{Venda, Items}, std::pair{VendaGrande, ItensGrande},
                                           std::pair{VendaEnorme, std::min(ItensEnorme, produtos)}}) {
            b.Exec(QStringLiteral("insert into cupom (numero,data,codigo,movimento) values (?,?,0,31415)"),
                   {venda, QDate::currentDate()});
            for (int i = 1; i <= itens; ++i)
                b.Exec(QStringLiteral("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) "
                                      "values (?,?,?,2,2.5)"),
                       {venda * 1000 + i, venda, i});
            b.Exec(QStringLiteral("insert into cupom2 (numero,forma,liquido) values (?,'DINHEIRO',?)"),
                   {venda, itens * 5});
        }
        tx.commit();
    }
    qvfiscal::TNotasFiscais& notas() { return fiscal.nfce().NotasFiscais(); }
    static void gravar(const std::string& xml)
    {
        QFile f(ProgramFolder::file(QStringLiteral("temp/nfce_42.xml")));
        f.open(QIODevice::WriteOnly);
        f.write(xml.data(), static_cast<qint64>(xml.size()));
    }
    // Generated and signed (signing generates it, as at the counter) and
    // written as the archive would hold it.
    void assinarEGravar()
    {
        notas().Assinar();
        gravar(notas().Items(0).XMLOriginal());
    }
};

std::unique_ptr<Loja> g_loja;

void fim() { g_loja.reset(); }

Loja& loja(int produtos)
{
    if (!g_loja || g_loja->produtos != produtos) {
        fim();
        g_loja = std::make_unique<Loja>(produtos);
    }
    return *g_loja;
}

void Emissao(benchmark::State& state)
{
    Loja& l = loja(ItensEnorme);
    try {
        MontarNFCe(0, 42, Venda);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    qvbench::sideBySide(
        state, 30, [] {},
        [&] {
            MontarNFCe(0, 42, Venda);
            l.assinarEGravar();
        },
        [&] { l.assinarEGravar(); });
}

// ------------------------------------------------ the bare libraries' note

std::string Base64(const unsigned char* bytes, std::size_t n)
{
    std::string out(4 * ((n + 2) / 3), '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(n));
    out.resize(static_cast<std::size_t>(len));
    return out;
}

std::string Sha1(const std::string& texto)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(texto.data(), texto.size(), md, &n, EVP_sha1(), nullptr);
    return std::string(reinterpret_cast<const char*>(md), n);
}

int Acrescenta(void* texto, const char* bytes, int n)
{
    static_cast<std::string*>(texto)->append(bytes, static_cast<std::size_t>(n));
    return n;
}

// The subtree of the apex (passed as user data) is in the node set.
int NoConjunto(void* apex, xmlNodePtr no, xmlNodePtr pai)
{
    for (xmlNodePtr n = (!no || no->type == XML_NAMESPACE_DECL) ? pai : no; n; n = n->parent)
        if (n == apex)
            return 1;
    return 0;
}

std::string C14N(xmlDocPtr doc, xmlNodePtr apex)
{
    std::string out;
    xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(Acrescenta, nullptr, &out, nullptr);
    xmlC14NExecute(doc, NoConjunto, apex, XML_C14N_1_0, nullptr, 0, buf);
    xmlOutputBufferClose(buf);
    return out;
}

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

xmlNodePtr Filho(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr n = xmlFirstElementChild(pai); n; n = xmlNextElementSibling(n))
        if (xmlStrEqual(n->name, X(nome)))
            return n;
    return nullptr;
}

std::string Texto(xmlNodePtr no)
{
    xmlChar* c = xmlNodeGetContent(no);
    std::string s = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return s;
}

// What libxml2 and OpenSSL alone do for the same note: the document is
// taken once from ours (its elements and final texts, without the signature
// and the supplement) and made again element by element each time.
class NotaBruta {
public:
    NotaBruta(const std::string& nossa, const std::string& arquivoSchema, const std::string& pfx)
    {
        modelo_ = xmlReadMemory(nossa.data(), static_cast<int>(nossa.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlNodePtr raiz = xmlDocGetRootElement(modelo_);
        xmlNodePtr supl = Filho(raiz, "infNFeSupl");
        const std::string qr = Texto(Filho(supl, "qrCode"));
        const std::size_t p = qr.find("?p=") + 3;
        baseQr_ = qr.substr(0, p);
        partesQr_ = qr.substr(p, qr.rfind('|') - p);
        urlChave_ = Texto(Filho(supl, "urlChave"));
        for (const char* fora : {"infNFeSupl", "Signature"}) {
            xmlNodePtr n = Filho(raiz, fora);
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        }
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(arquivoSchema.c_str());
        schema_ = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
        const auto* bytes = reinterpret_cast<const unsigned char*>(pfx.data());
        PKCS12* p12 = d2i_PKCS12(nullptr, &bytes, static_cast<long>(pfx.size()));
        X509* cert = nullptr;
        PKCS12_parse(p12, "", &chave_, &cert, nullptr);
        unsigned char* der = nullptr;
        const int n = i2d_X509(cert, &der);
        certificado_ = Base64(der, static_cast<std::size_t>(n));
        OPENSSL_free(der);
        X509_free(cert);
        PKCS12_free(p12);
        if (!schema_ || !chave_)
            throw std::runtime_error("schema or key not read");
    }
    ~NotaBruta()
    {
        EVP_PKEY_free(chave_);
        xmlSchemaFree(schema_);
        xmlFreeDoc(modelo_);
    }
    NotaBruta(const NotaBruta&) = delete;
    NotaBruta& operator=(const NotaBruta&) = delete;

    // Made, signed, supplemented, validated and written to the file.
    void emitir(const char* arquivo)
    {
        xmlDocPtr doc = xmlNewDoc(X("1.0"));
        doc->dict = xmlDictCreate();
        xmlNodePtr nfe = xmlNewDocNode(doc, nullptr, X("NFe"), nullptr);
        xmlNsPtr ns = xmlNewNs(nfe, X("http://www.portalfiscal.inf.br/nfe"), nullptr);
        xmlSetNs(nfe, ns);
        xmlDocSetRootElement(doc, nfe);
        for (xmlNodePtr c = xmlDocGetRootElement(modelo_)->children; c; c = c->next)
            xmlAddChild(nfe, fazer(doc, c, ns));
        xmlNodePtr inf = Filho(nfe, "infNFe");

        const std::string digest = Base64Sha1(C14N(doc, inf));
        xmlNodePtr sig = xmlNewChild(nfe, nullptr, X("Signature"), nullptr);
        xmlSetNs(sig, xmlNewNs(sig, X("http://www.w3.org/2000/09/xmldsig#"), nullptr));
        xmlNodePtr si = xmlNewChild(sig, sig->ns, X("SignedInfo"), nullptr);
        xmlNewProp(xmlNewChild(si, sig->ns, X("CanonicalizationMethod"), nullptr), X("Algorithm"),
                   X("http://www.w3.org/TR/2001/REC-xml-c14n-20010315"));
        xmlNewProp(xmlNewChild(si, sig->ns, X("SignatureMethod"), nullptr), X("Algorithm"),
                   X("http://www.w3.org/2000/09/xmldsig#rsa-sha1"));
        xmlNodePtr ref = xmlNewChild(si, sig->ns, X("Reference"), nullptr);
        xmlChar* id = xmlGetProp(inf, X("Id"));
        xmlNewProp(ref, X("URI"), X(("#" + std::string(reinterpret_cast<const char*>(id))).c_str()));
        xmlFree(id);
        xmlNodePtr tr = xmlNewChild(ref, sig->ns, X("Transforms"), nullptr);
        xmlNewProp(xmlNewChild(tr, sig->ns, X("Transform"), nullptr), X("Algorithm"),
                   X("http://www.w3.org/2000/09/xmldsig#enveloped-signature"));
        xmlNewProp(xmlNewChild(tr, sig->ns, X("Transform"), nullptr), X("Algorithm"),
                   X("http://www.w3.org/TR/2001/REC-xml-c14n-20010315"));
        xmlNewProp(xmlNewChild(ref, sig->ns, X("DigestMethod"), nullptr), X("Algorithm"),
                   X("http://www.w3.org/2000/09/xmldsig#sha1"));
        xmlNewTextChild(ref, sig->ns, X("DigestValue"), X(digest.c_str()));
        xmlNewTextChild(sig, sig->ns, X("SignatureValue"), X(assinar(C14N(doc, si)).c_str()));
        xmlNewTextChild(xmlNewChild(xmlNewChild(sig, sig->ns, X("KeyInfo"), nullptr), sig->ns, X("X509Data"), nullptr),
                        sig->ns, X("X509Certificate"), X(certificado_.c_str()));

        xmlNodePtr supl = xmlNewDocNode(doc, ns, X("infNFeSupl"), nullptr);
        const std::string qr = baseQr_ + partesQr_ + "|" + Hexa(Sha1(partesQr_ + kCSC));
        xmlNewTextChild(supl, ns, X("qrCode"), X(qr.c_str()));
        xmlNewTextChild(supl, ns, X("urlChave"), X(urlChave_.c_str()));
        xmlAddNextSibling(inf, supl);

        xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema_);
        const int invalida = xmlSchemaValidateDoc(v, doc);
        xmlSchemaFreeValidCtxt(v);
        xmlChar* texto = nullptr;
        int n = 0;
        xmlDocDumpMemoryEnc(doc, &texto, &n, "UTF-8");
        if (FILE* f = std::fopen(arquivo, "wb")) {
            std::fwrite(texto, 1, static_cast<std::size_t>(n), f);
            std::fclose(f);
        }
        xmlFree(texto);
        xmlFreeDoc(doc);
        if (invalida)
            throw std::runtime_error("the bare note is not valid");
    }

private:
    static std::string Base64Sha1(const std::string& texto)
    {
        const std::string md = Sha1(texto);
        return Base64(reinterpret_cast<const unsigned char*>(md.data()), md.size());
    }
    static std::string Hexa(const std::string& bytes)
    {
        static const char* d = "0123456789ABCDEF";
        std::string out;
        for (const unsigned char c : bytes) {
            out += d[c >> 4];
            out += d[c & 15];
        }
        return out;
    }
    std::string assinar(const std::string& texto) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        std::size_t n = 0;
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave_);
        EVP_DigestSign(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
        std::string out(n, '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                       reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
        EVP_MD_CTX_free(ctx);
        return Base64(reinterpret_cast<const unsigned char*>(out.data()), n);
    }
    // The element made anew in `doc` with its attributes and texts.
    static xmlNodePtr fazer(xmlDocPtr doc, xmlNodePtr de, xmlNsPtr ns)
    {
        if (de->type == XML_TEXT_NODE)
            return xmlNewDocText(doc, de->content);
        if (de->type == XML_CDATA_SECTION_NODE)
            return xmlNewCDataBlock(doc, de->content, xmlStrlen(de->content));
        xmlNodePtr e = xmlNewDocNode(doc, ns, de->name, nullptr);
        for (xmlAttrPtr a = de->properties; a; a = a->next)
            xmlNewProp(e, a->name, a->children ? a->children->content : X(""));
        for (xmlNodePtr c = de->children; c; c = c->next)
            xmlAddChild(e, fazer(doc, c, ns));
        return e;
    }

    xmlDocPtr modelo_ = nullptr;
    xmlSchemaPtr schema_ = nullptr;
    EVP_PKEY* chave_ = nullptr;
    std::string certificado_, baseQr_, partesQr_, urlChave_;
};

// What sqlite3 alone reads of a sale for its note: the sale, its lines with
// their products' and tax rows' columns, its payments.
class VendaBruta {
public:
    explicit VendaBruta(const QString& arquivo)
    {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        for (const char* sql :
             {"select * from cupom where numero=?",
              "select cupom1.*,produtos.ref,produtos.descricao,produtos.un,produtos.ncm,produtos.CEST,produtos.origem,"
              "prod6.*,cf.ibpt_aliq_fed,cf.ibpt_aliq_est,cf.ibpt_aliq_mun from cupom1 inner join produtos on "
              "produtos.codigo=cupom1.codigo left join prod6 on prod6.codigo=produtos.codigo left join cf on "
              "cf.cf=produtos.ncm where cupom1.numero=? order by cupom1.item",
              "select * from cupom2 where numero=?"}) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db_));
            st_.push_back(st);
        }
    }
    ~VendaBruta()
    {
        for (sqlite3_stmt* st : st_)
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    VendaBruta(const VendaBruta&) = delete;
    VendaBruta& operator=(const VendaBruta&) = delete;
    void ler(int venda)
    {
        for (sqlite3_stmt* st : st_) {
            sqlite3_bind_int(st, 1, venda);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            sqlite3_reset(st);
        }
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> st_;
};

// The two sides of AssinadaEValidada, each a function of its own so that a
// profile of the program counts them apart from the fixture's setup.
[[gnu::noinline]] void NotaNossa(qvfiscal::TNotasFiscais& notas, int venda)
{
    MontarNFCe(0, 43, venda);
    notas.Assinar();
    notas.Validar();
    Loja::gravar(notas.Items(0).XMLOriginal());
}

[[gnu::noinline]] void NotaCrua(VendaBruta& venda, NotaBruta& nota, int numero, const std::string& arquivo)
{
    venda.ler(numero);
    nota.emitir(arquivo.c_str());
}

void AssinadaEValidada(benchmark::State& state, int itens)
{
    Loja& l = loja(ItensEnorme);
    const int venda = itens == ItensGrande ? VendaGrande : VendaEnorme;
    qvfiscal::TNotasFiscais& notas = l.notas();
    std::unique_ptr<NotaBruta> bruta;
    VendaBruta vendaBruta(l.sharedFile());
    try {
        MontarNFCe(0, 43, venda);
        notas.GerarNFe();
        notas.Assinar();
        notas.Validar();
        QFile pfx(ProgramFolder::file(QStringLiteral("loja.pfx")));
        pfx.open(QIODevice::ReadOnly);
        const QByteArray bytes = pfx.readAll();
        bruta =
            std::make_unique<NotaBruta>(notas.Items(0).XMLOriginal(),
                                        qvfiscal::LocalizarArquivoSchema(
                                            ProgramFolder::file(QStringLiteral("schemas/nfe_v4.00.xsd")).toStdString()),
                                        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::string arquivoBruto = ProgramFolder::file(QStringLiteral("temp/nfce_bruta.xml")).toStdString();
    qvbench::sideBySide(
        state, itens > 100 ? 15 : 40, [] {}, [&] { NotaNossa(notas, venda); },
        [&] { NotaCrua(vendaBruta, *bruta, venda, arquivoBruto); });
}

void EtiquetaAposNFCe(benchmark::State& state, int produtos)
{
    Loja& l = loja(produtos);
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_open_v2(l.sharedFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v2(db, qvbench::selectDaLinha("codigo_balanca").c_str(), -1, &st, nullptr);
    const int codigos = std::min(produtos, 999999);
    int n = 0;
    QString codigo;
    try {
        MontarNFCe(0, 42, Venda);
        LocalizaProdutoVendaPelaBalanca(QStringLiteral("1"));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    qvbench::sideBySide(
        state, 200,
        [&] {
            MontarNFCe(0, 42, Venda);
            codigo = QString::number(static_cast<int>((static_cast<long long>(++n) * 7919) % codigos) + 1);
        },
        [&] {
            if (!LocalizaProdutoVendaPelaBalanca(codigo))
                state.SkipWithError("product not found");
        },
        [&] {
            const QByteArray k = codigo.toUtf8();
            sqlite3_bind_text(st, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            qvbench::lerLinhaBruta(st);
        });
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(Emissao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinadaEValidada, Itens_50, ItensGrande)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssinadaEValidada, Itens_500, ItensEnorme)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EtiquetaAposNFCe, SQLite_100k, 100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EtiquetaAposNFCe, SQLite_1M, 1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv, fim); }

#include "fiscal/services/RetDistDFeInt.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/GZip.h"
#include "fiscal/services/LeituraDeRetorno.h"
#include "fiscal/services/SafeText.h"

#include <filesystem>

namespace qvfiscal {

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

const TQvXmlNode* Filho(const TQvXmlNode* no, const std::string& nome)
{
    return no ? no->Childrens().FindAnyNs(nome) : nullptr;
}

TQvVariant Campo(const TQvXmlNode* no, const std::string& nome, TQvTipoCampo tipo)
{
    return ConteudoTipado(Filho(no, nome), tipo);
}

std::string Texto(const TQvXmlNode* no, const std::string& nome)
{
    return Campo(no, nome, tcStr).AsString();
}

TQvTipoAmbiente Ambiente(const TQvXmlNode* no)
{
    bool ok = false;
    return legTextoParaTipoAmbiente(ok, Texto(no, "tpAmb"));
}

std::string Atributo(const TQvXmlNode* no, const char* nome)
{
    return no ? ConteudoDoAtributo(no->Attributes().ItemPorNome(nome)) : std::string();
}

// An event Id from an answer: "ID" followed by the event code, the key and
// the sequence, nothing else.
bool IdDeEventoValido(const std::string& id)
{
    return id.size() >= 54 && id.size() <= 55 && id.compare(0, 2, "ID") == 0 && SoDigitos(id.substr(2));
}

std::string Juntar(std::string pasta, const std::string& nome)
{
    while (!pasta.empty() && pasta.back() == '/')
        pasta.pop_back();
    return pasta + "/" + nome;
}

} // namespace

TRetDistDFeInt::TRetDistDFeInt(TQvDFe* AOwner, std::string AtpDFe) : tpDFe(std::move(AtpDFe)), FOwner(AOwner)
{
    RegistrarConversoresNFe();
}

void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item)
{
    TQvXmlDocument doc;
    doc.LoadFromXml(XML);
    const TQvXmlNode* root = doc.Root();
    if (!root)
        return;
    const std::string nome = root->LocalName();
    const std::string tipo = tpDFe;
    const std::string tipoMin = LowerAscii(tipo);
    bool ok = false;

    if (nome == "res" + tipo) {
        item.XML = kDeclaracao + root->OuterXml();
        TresDFe& r = item.resDFe;
        r.chDFe = Texto(root, "ch" + tipo);
        r.CNPJCPF = CNPJouCPFDoGrupo(root);
        r.xNome = Texto(root, "xNome");
        r.IE = Texto(root, "IE");
        r.dhEmi = Campo(root, "dhEmi", tcDatHor).AsDateTime();
        r.tpNF = TextoParaTipoNF(ok, Texto(root, "tpNF"));
        r.vNF = Campo(root, "vNF", tcDe2).AsCurrency();
        r.digVal = Texto(root, "digVal");
        r.dhRecbto = Campo(root, "dhRecbto", tcDatHor).AsDateTime();
        r.nProt = Texto(root, "nProt");
        r.cSitDFe = TextoParaSituacaoDFe(ok, Texto(root, "cSit" + tipo));
    } else if (nome == "resEvento") {
        item.XML = kDeclaracao + root->OuterXml();
        TresEvento& e = item.resEvento;
        e.chDFe = Texto(root, "ch" + tipo);
        e.CNPJCPF = CNPJouCPFDoGrupo(root);
        e.cOrgao = Campo(root, "cOrgao", tcInt).AsInteger();
        e.dhEvento = Campo(root, "dhEvento", tcDatHor).AsDateTime();
        e.tpEvento = TextoParaTipoEventoDFe(ok, Texto(root, "tpEvento"), tipo);
        e.nSeqEvento = Campo(root, "nSeqEvento", tcInt).AsInteger();
        e.xEvento = Texto(root, "xEvento");
        e.dhRecbto = Campo(root, "dhRecbto", tcDatHor).AsDateTime();
        e.nProt = Texto(root, "nProt");
    } else if (nome == tipoMin + "Proc" || nome == tipoMin + "OSProc" || nome == tipoMin + "SimpProc"
               || nome == "GTVeProc") {
        item.XML = kDeclaracao + root->OuterXml();
        TresDFe& r = item.resDFe;
        const TQvXmlNode* documento = Filho(root, tipo);
        const TQvXmlNode* inf = Filho(documento, tipo == "CTe" ? "infCte" : "inf" + tipo);
        if (inf) {
            const std::string id = Atributo(inf, "Id");
            r.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
            const TQvXmlNode* ide = Filho(inf, "ide");
            r.dhEmi = Campo(ide, "dhEmi", tcDatHor).AsDateTime();
            if (r.dhEmi == 0)
                r.dhEmi = Campo(ide, "dEmi", tcDat).AsDateTime();
            r.tpNF = TextoParaTipoNF(ok, Texto(ide, "tpNF"));
            const TQvXmlNode* emit = Filho(inf, "emit");
            r.CNPJCPF = emit ? CNPJouCPFDoGrupo(emit) : std::string();
            r.xNome = Texto(emit, "xNome");
            r.IE = Texto(emit, "IE");
            if (const TQvXmlNode* tot = Filho(Filho(inf, "total"), "ICMSTot"))
                r.vNF = Campo(tot, "vNF", tcDe2).AsCurrency();
            if (const TQvXmlNode* prest = Filho(inf, "vPrest"))
                r.vNF = Campo(prest, "vTPrest", tcDe2).AsCurrency();
        }
        if (const TQvXmlNode* prot = Filho(Filho(root, "prot" + tipo), "infProt")) {
            r.digVal = Texto(prot, "digVal");
            r.dhRecbto = Campo(prot, "dhRecbto", tcDatHor).AsDateTime();
            r.nProt = Texto(prot, "nProt");
            switch (Campo(prot, "cStat", tcInt).AsInteger()) {
            case 100: r.cSitDFe = snAutorizado; break;
            case 110: r.cSitDFe = snDenegado; break;
            case 101: r.cSitDFe = snCancelado; break;
            case 132: r.cSitDFe = snEncerrado; break;
            default: break;
            }
        }
    } else if (nome == "procEvento" + tipo) {
        // The whole event record is kept: the event and the authority's
        // registration of it (retEvento).
        item.XML = kDeclaracao + root->OuterXml();
        TprocEvento& p = item.procEvento;
        const TQvXmlNode* evento = Filho(root, "evento");
        if (!evento)
            evento = Filho(root, "evento" + tipo);
        const TQvXmlNode* inf = Filho(evento, "infEvento");
        if (inf) {
            p.Id = Atributo(inf, "Id");
            p.cOrgao = Campo(inf, "cOrgao", tcInt).AsInteger();
            p.tpAmb = Ambiente(inf);
            p.CNPJ = CNPJouCPFDoGrupo(inf);
            p.chDFe = Texto(inf, "ch" + tipo);
            p.dhEvento = Campo(inf, "dhEvento", tcDatHor).AsDateTime();
            p.tpEvento = TextoParaTipoEventoDFe(ok, Texto(inf, "tpEvento"), tipo);
            p.nSeqEvento = Campo(inf, "nSeqEvento", tcInt).AsInteger();
            p.verEvento = Texto(inf, "verEvento");
        }
        // The layout puts detEvento inside infEvento; a copy beside the
        // event at the root is read too.
        const TQvXmlNode* det = Filho(root, "detEvento");
        if (!det)
            det = Filho(inf, "detEvento");
        if (det) {
            auto& d = p.detEvento;
            d.versao = Atributo(det, "versao");
            d.nProt = Texto(det, "nProt");
            d.xJust = Texto(det, "xJust");
            d.xCorrecao = Texto(det, "xCorrecao");
            d.descEvento = Texto(det, "descEvento");
            d.tpAutor = Campo(det, "tpAutor", tcInt).AsInteger();
            d.verAplic = Texto(det, "verAplic");
            if (const TQvXmlNode* cte = Filho(det, "CTe")) {
                d.CTe.chCTe = Texto(cte, "chCTe");
                d.CTe.modal = TextoParaModal(ok, Texto(cte, "modal"));
                d.CTe.dhEmi = Campo(cte, "dhEmi", tcDatHor).AsDateTime();
                d.CTe.nProt = Texto(cte, "nProt");
                d.CTe.dhRecbto = Campo(cte, "dhRecbto", tcDatHor).AsDateTime();
            }
            if (const TQvXmlNode* emit = Filho(det, "emit")) {
                d.emit.CNPJ = Texto(emit, "CNPJ");
                d.emit.IE = Texto(emit, "IE");
                d.emit.xNome = Texto(emit, "xNome");
            }
            d.itensAverbados.Clear();
            for (const TQvXmlNode* it : det->Childrens().FindAllAnyNs("itensAverbados")) {
                auto& a = d.itensAverbados.New();
                a.dhEmbarque = Campo(it, "dhEmbarque", tcDatHor).AsDateTime();
                a.dhAverbacao = Campo(it, "dhAverbacao", tcDatHor).AsDateTime();
                a.nDue = Texto(it, "nDue");
                a.nItem = Campo(it, "nItem", tcInt).AsInteger();
                a.nItemDue = Campo(it, "nItemDue", tcInt).AsInteger();
                a.qItem = Campo(it, "qItem", tcDe4).AsDouble();
                a.motAlteracao = Campo(it, "motAlteracao", tcInt).AsInteger();
            }
        }
        const TQvXmlNode* ret = Filho(root, "retEvento");
        if (!ret)
            ret = Filho(root, "retEvento" + tipo);
        if (const TQvXmlNode* ri = Filho(ret, "infEvento")) {
            auto& r = p.RetinfEvento;
            r.Id = Atributo(ri, "Id");
            r.tpAmb = Ambiente(ri);
            r.verAplic = Texto(ri, "verAplic");
            r.cOrgao = Campo(ri, "cOrgao", tcInt).AsInteger();
            r.cStat = Campo(ri, "cStat", tcInt).AsInteger();
            r.xMotivo = Texto(ri, "xMotivo");
            r.chDFe = Texto(ri, "ch" + tipo);
            r.tpEvento = TextoParaTipoEventoDFe(ok, Texto(ri, "tpEvento"), tipo);
            r.xEvento = Texto(ri, "xEvento");
            r.nSeqEvento = Campo(ri, "nSeqEvento", tcInt).AsInteger();
            r.CNPJDest = Texto(ri, "CNPJDest");
            r.dhRegEvento = Campo(ri, "dhRegEvento", tcDatHor).AsDateTime();
            r.nProt = Texto(ri, "nProt");
        }
    }
}

bool TRetDistDFeInt::LerXml()
{
    bool todosLidos = true;
    XML = XmlRetorno;
    const bool lido = LerRetornoXml(XmlRetorno, [&](const TQvXmlNode& root) {
        versao = Atributo(&root, "versao");
        tpAmb = Ambiente(&root);
        verAplic = Texto(&root, "verAplic");
        cStat = Campo(&root, "cStat", tcInt).AsInteger();
        xMotivo = Texto(&root, "xMotivo");
        dhResp = Campo(&root, "dhResp", tcDatHor).AsDateTime();
        ultNSU = Texto(&root, "ultNSU");
        maxNSU = Texto(&root, "maxNSU");

        const TQvXmlNode* lote = Filho(&root, "loteDistDFeInt");
        if (!lote)
            return;
        docZip.Clear();
        for (const TQvXmlNode* zip : lote->Childrens().FindAllAnyNs("docZip")) {
            TdocZipCollectionItem& item = docZip.New();
            item.NSU = Atributo(zip, "NSU");
            item.schema = TextoParaSchemaDFe(Atributo(zip, "schema"));
            item.InfZip = Trim(zip->Content());
            try {
                const std::string compactado = Base64Decode(item.InfZip);
                if (compactado.empty())
                    throw EQvException("Conteúdo Base64 inválido");
                XML = DescompactarGZip(compactado, kLimiteDocumentoDistribuido);
                LerDocumento(item);
            } catch (const std::exception& e) {
                // One unreadable document must not cost the ones after it:
                // the caller moves on past this answer's last NSU.
                item.MsgErro = "NSU " + item.NSU + ": " + e.what();
                item.XML.clear();
                todosLidos = false;
            }
            const std::string nome = item.MsgErro.empty() ? NomeArquivoDoItem(item) : std::string();
            item.NomeArq = Juntar(item.MsgErro.empty() ? PastaDoItem(item) : std::string(), nome);
        }
    });
    return lido && todosLidos;
}

std::string TRetDistDFeInt::NomeArquivoDoItem(const TdocZipCollectionItem& item)
{
    const std::string& ch = item.resDFe.chDFe;
    auto porChave = [&](const char* sufixo) { return NomeNumericoValido(ch, 44) ? ch + sufixo : std::string(); };
    auto porId = [&](const char* sufixo) {
        return IdDeEventoValido(item.procEvento.Id) ? OnlyNumber(item.procEvento.Id) + sufixo : std::string();
    };
    switch (item.schema) {
    case schresNFe: return porChave("-resNFe.xml");
    case schresEvento: {
        const TresEvento& e = item.resEvento;
        if (!NomeNumericoValido(e.chDFe, 44))
            return {};
        return OnlyNumber(TipoEventoParaTexto(e.tpEvento) + e.chDFe + PadLeft(std::to_string(e.nSeqEvento), 2, '0'))
               + "-resEventoNFe.xml";
    }
    case schprocNFe: return porChave("-nfe.xml");
    case schprocEventoNFe: return porId("-procEventoNFe.xml");
    case schprocCTe:
    case schprocCTeOS:
    case schprocGTVe: return porChave("-cte.xml");
    case schprocEventoCTe: return porId("-procEventoCTe.xml");
    case schprocMDFe: return porChave("-mdfe.xml");
    case schprocEventoMDFe: return porId("-procEventoMDFe.xml");
    default: return {};
    }
}

std::string TRetDistDFeInt::PastaDoItem(const TdocZipCollectionItem& item) const
{
    if (!FOwner)
        return {};
    TArquivosConf& arq = FOwner->Configuracoes().Arquivos();
    const TresDFe& r = item.resDFe;
    switch (item.schema) {
    case schresEvento:
        return arq.GetPathDownloadEvento(item.resEvento.tpEvento, r.xNome, item.resEvento.CNPJCPF, r.IE,
                                         item.resEvento.dhEvento);
    case schprocEventoNFe:
    case schprocEventoCTe:
    case schprocEventoMDFe:
        return arq.GetPathDownloadEvento(item.procEvento.tpEvento, r.xNome, item.procEvento.CNPJ, r.IE,
                                         item.procEvento.dhEvento);
    case schresCTe:
    case schresMDFe:
    case schresBPe:
    case schprocBPe:
    case schprocEventoBPe:
    case schprocCTeSimp: return {};
    default: return arq.GetPathDownload(r.xNome, r.CNPJCPF, r.IE, r.dhEmi);
    }
}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe)
{
    tpDFe = AtpDFe;
    CarregarArquivo(CaminhoArquivo);
    const bool ok = LerXml();
    if (FOwner && FOwner->Configuracoes().Arquivos().Salvar) {
        for (const auto& item : docZip) {
            if (item.XML.empty() || NomeArquivoDoItem(item).empty())
                continue;
            FOwner->Gravar(item.NomeArq, item.XML);
        }
    }
    return ok;
}

void TRetDistDFeInt::CarregarArquivo(const std::string& CaminhoArquivo)
{
    if (!std::filesystem::exists(CaminhoArquivo))
        throw EQvDFeException("Arquivo: " + CaminhoArquivo + " não encontrado.");
    std::string texto = CarregaArquivoTexto(CaminhoArquivo);
    if (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, "\r\n") == 0)
        texto.resize(texto.size() - 2);
    XmlRetorno = texto;
}

} // namespace qvfiscal

/*
 * Builds the requests to the maker's web services and turns the replies into records. There are
 * two channels: postaXML posts an XML line with a key made from the current time, and getJSON
 * sends a JSON object with a fixed key. Both answer a missing host or a failed transfer with a
 * failure reply, so a reader needs to test only the reply's status. The postal-code lookup falls
 * back from the maker's service to a public one. The free functions at the end run the same
 * methods with the program's settings.
 */
#include "core/MakerWebServices.h"

#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/HttpClient.h"
#include "core/JsonField.h"
#include "core/LanFileProtocol.h"
#include "core/TextRoutines.h"
#include "core/Windows1252.h"

namespace {

// The bytes encoded are Windows-1252, not UTF-8, which changes the result for accented letters:
// "é" gives 6Q== here, where UTF-8 would give w6k=.
QString base64(const QString& texto) { return QString::fromLatin1(encodeWindows1252(texto).toBase64()); }

const QString kOK = QStringLiteral("OK");

bool statusOK(const QString& json) { return LerCampoJSON(QStringLiteral("status"), json) == kOK; }

QString json(const QString& campo, const QString& resposta) { return LerCampoJSON(campo, resposta); }

} // namespace

QString ChaveTemporal(const QDateTime& momento, const QString& constante)
{
    const QString texto =
        momento.toString(QStringLiteral("zzzHHmmss")) + constante + momento.toString(QStringLiteral("yyyyddMM"));
    return base64(texto);
}

QString ChaveTemporal() { return ChaveTemporal(Clock::now(), MakerSettings::doPrograma().constanteChave); }

QString ChaveFixa(const QString& chave) { return base64(chave); }

QString ChaveFixa() { return ChaveFixa(MakerSettings::doPrograma().chaveJSON); }

QString RemovePrimeiraOcorrencia(const QString& pedaco, const QString& texto)
{
    // An empty piece counts as not found, since indexOf would report it at position 0. Removing
    // "ab" from "xabab" leaves "xab".
    const qsizetype i = pedaco.isEmpty() ? -1 : texto.indexOf(pedaco);
    if (i < 0)
        return texto;
    QString resto = texto;
    return resto.remove(i, pedaco.size());
}

// Works character by character, so the ampersand of an escape just written is not escaped again.
// Quotes stay as they are: the values go between tags, not into attributes.
QString EscapaValorXML(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

QString MontaRequisicaoServicoXML(const QString& chave, const QString& tipo, const ElementosXML& elementos)
{
    QString linha = QStringLiteral("<qvd><req><chave>") + chave + QStringLiteral("</chave><tpreq>") + tipo
                    + QStringLiteral("</tpreq>");
    // Elements keep the order of the list. Only values are escaped; the names, like `chave` and
    // `tipo`, are written as given.
    for (const auto& [nome, valor] : elementos)
        linha += u'<' + nome + u'>' + EscapaValorXML(valor) + QStringLiteral("</") + nome + u'>';
    return linha + QStringLiteral("</req></qvd>");
}

// Values are written without escaping, so they must hold no quote, backslash or control character.
// The callers here pass text reduced by the ...DaConsulta filters, and the key is base64.
QString ObjetoJSON(const ElementosXML& membros)
{
    QStringList partes;
    for (const auto& [nome, valor] : membros)
        partes << u'"' + nome + QStringLiteral("\":\"") + valor + u'"';
    return u'{' + partes.join(u',') + u'}';
}

// Keeps figures and hyphens, so "01.310-100" becomes "01310-100". Filtering twice changes nothing,
// which matters because ConsultaCEP hands its filtered text to ConsultaCEPPublico, which filters
// again before putting it in the URL.
QString CEPDaConsulta(const QString& cep)
{
    QString out;
    for (const QChar c : cep)
        if ((c >= u'0' && c <= u'9') || c == u'-')
            out += c;
    return out;
}

// The first two letters A to Z after upper-casing: "s.p." gives "SP". Accented letters are
// skipped, and the result may be shorter than two.
QString UFDaConsulta(const QString& uf)
{
    QString out;
    for (const QChar c : uf.toUpper())
        if (c >= u'A' && c <= u'Z' && out.size() < 2)
            out += c;
    return out;
}

QString BarraDaConsulta(const QString& barra) { return SomenteNumeros(barra); }

QString MakerWebServices::postaXML(const QString& tipo, const ElementosXML& elementos) const
{
    // No host means no request; the caller gets the same text as after a failed transfer.
    if (settings_.host.isEmpty())
        return kRespostaFalhaServico;
    const QString linha =
        MontaRequisicaoServicoXML(ChaveTemporal(Clock::now(), settings_.constanteChave), tipo, elementos);
    auto http = CriaHTTP();
    http->setTimeouts(kTimeoutServicoXML);
    const HttpResponse r = http->postForm(settings_.urlXML(), linha);
    return r.ok ? QString::fromUtf8(r.body) : kRespostaFalhaServico;
}

QString MakerWebServices::getJSON(const QString& caminho, const ElementosXML& membros, int timeoutMs) const
{
    static const QString falha = QStringLiteral("{\"status\":\"FALHA\"}");
    if (settings_.host.isEmpty())
        return falha;
    // A copy, because the key is added to the caller's members; it goes last in the object.
    ElementosXML comChave = membros;
    comChave.append({QStringLiteral("chave"), ChaveFixa(settings_.chaveJSON)});
    auto http = CriaHTTP();
    http->setTimeouts(timeoutMs);
    const HttpResponse r = http->getVerbatim(settings_.urlJSON() + caminho, ObjetoJSON(comChave).toUtf8());
    return r.ok ? QString::fromUtf8(r.body) : falha;
}

QString MakerWebServices::CadastraParceiro(const TCadastro_cliente& c) const
{
    const QString resposta = postaXML(QStringLiteral("CADPART"), {
                                                                     {QStringLiteral("cnpj"), c.cnpj},
                                                                     {QStringLiteral("xNome"), c.nome},
                                                                     {QStringLiteral("xFant"), c.fantasia},
                                                                     {QStringLiteral("xLgr"), c.endereco},
                                                                     {QStringLiteral("nro"), c.numero},
                                                                     {QStringLiteral("xCpl"), c.complemento},
                                                                     {QStringLiteral("xBairro"), c.bairro},
                                                                     {QStringLiteral("xMun"), c.cidade},
                                                                     {QStringLiteral("UF"), c.uf},
                                                                     {QStringLiteral("CEP"), c.cep},
                                                                     {QStringLiteral("fone"), c.fone},
                                                                     {QStringLiteral("IE"), c.ie},
                                                                 });
    // "99999" stands in for the partner's code whenever the reply is not OK, so callers always get
    // a text.
    return RespostaLANOk(resposta) ? LerTag(QStringLiteral("codigo"), resposta) : QStringLiteral("99999");
}

QStringList MakerWebServices::ConsultaCBENEF(const QString& barra) const
{
    QString resposta = postaXML(QStringLiteral("CBENEF"), {{QStringLiteral("barra"), BarraDaConsulta(barra)}});
    QStringList linhas;
    if (!RespostaLANOk(resposta))
        return linhas;
    // Takes one element per pass and cuts it out of the reply, so the next pass reads the
    // following one. An item with codigo 10, pDif 5 and qtde 3 becomes "10|5 Qt.3".
    while (resposta.contains(QStringLiteral("cbenef"))) {
        const QString item = LerTag(QStringLiteral("cbenef"), resposta);
        const QString restante =
            RemovePrimeiraOcorrencia(QStringLiteral("<cbenef>") + item + QStringLiteral("</cbenef>"), resposta);
        // Nothing was cut, so another pass would read the same text and the loop would not end.
        if (restante == resposta)
            break; // no complete element left
        resposta = restante;
        linhas << LerTag(QStringLiteral("codigo"), item) + u'|' + LerTag(QStringLiteral("pDif"), item)
                      + QStringLiteral(" Qt.") + LerTag(QStringLiteral("qtde"), item);
    }
    return linhas;
}

TCadastro_prod MakerWebServices::ConsultaProdutoPorDescricao(const QString& descricao) const
{
    postaXML(QStringLiteral("PRODDESC"), {{QStringLiteral("desc"), descricao}});
    return {};
}

void MakerWebServices::ConsultaCEP(const QString& cep, const QString& uf, TEndereco& e) const
{
    // Without a host even the public service is not asked, and `e` stays as the caller passed it.
    if (settings_.host.isEmpty())
        return;
    const QString consulta = CEPDaConsulta(cep);
    const QString r =
        getJSON(QStringLiteral("/cep"), {{QStringLiteral("cep"), consulta}, {QStringLiteral("uf"), UFDaConsulta(uf)}},
                kTimeoutCEP);
    // Any status but OK lands here, including the failure reply getJSON makes up when the transfer
    // fails.
    if (!statusOK(r)) {
        ConsultaCEPPublico(consulta, e);
        return;
    }
    e.definido = true;
    e.logradouro = json(QStringLiteral("xLgr"), r);
    e.complemento = json(QStringLiteral("xCpl"), r);
    e.bairro = json(QStringLiteral("xBairro"), r);
    e.cidade = json(QStringLiteral("xMun"), r);
    e.uf = json(QStringLiteral("UF"), r);
    e.cep = json(QStringLiteral("CEP"), r);
    e.longitude = json(QStringLiteral("longitude"), r);
    e.latitude = json(QStringLiteral("latitude"), r);
}

void MakerWebServices::ConsultaCEPPublico(const QString& cep, TEndereco& e) const
{
    // Cleared before the request, so a failed lookup leaves no part of an earlier address behind.
    e.definido = false;
    e.cep.clear();
    e.logradouro.clear();
    e.numero.clear();
    e.complemento.clear();
    e.bairro.clear();
    e.cidade.clear();
    e.uf.clear();
    auto http = CriaHTTP();
    http->setTimeouts(kTimeoutCEP);
    const HttpResponse r =
        http->get(settings_.cepPublico + QStringLiteral("/ws/") + CEPDaConsulta(cep) + QStringLiteral("/json/"));
    if (!r.ok || r.status != 200)
        return;
    const QString corpo = QString::fromUtf8(r.body);
    // The public service answers in mixed case with accents; "São Paulo" is stored as "SAO PAULO".
    const auto campo = [&](const char* nome) { return RemoveAcentos(json(QLatin1String(nome), corpo).toUpper()); };
    e.definido = true;
    e.logradouro = campo("logradouro");
    e.complemento = campo("complemento");
    e.bairro = campo("bairro");
    e.cidade = campo("localidade");
    e.uf = campo("uf");
    e.cep = campo("cep");
}

TCadastro_prod MakerWebServices::ConsultaProdutoPelaBarra(const QString& barra) const
{
    TCadastro_prod p;
    const QString r =
        getJSON(QStringLiteral("/buscaprod"), {{QStringLiteral("produto"), BarraDaConsulta(barra)}}, kTimeoutProduto);
    // The record goes back with `definido` unset, which is how CadastraProdutoPelaBarra tells that
    // there is no product.
    if (!statusOK(r))
        return p;
    p.definido = true;
    p.descricao = json(QStringLiteral("desc"), r);
    p.un = json(QStringLiteral("un"), r);
    p.barra = json(QStringLiteral("barra"), r);
    p.marca = json(QStringLiteral("marca"), r);
    p.ref = json(QStringLiteral("ref"), r);
    p.ncm = json(QStringLiteral("ncm"), r);
    p.cest = json(QStringLiteral("cest"), r);
    return p;
}

namespace {
// Built anew for each call, so a host set by DefineHost_qvd_ws or a changed setting counts from
// the next request.
MakerWebServices programa() { return MakerWebServices(MakerSettings::doPrograma()); }
} // namespace

QString CadastraParceiro(const TCadastro_cliente& cliente) { return programa().CadastraParceiro(cliente); }
QStringList ConsultaCBENEF(const QString& barra) { return programa().ConsultaCBENEF(barra); }
TCadastro_prod ConsultaProdutoPorDescricao(const QString& descricao)
{
    return programa().ConsultaProdutoPorDescricao(descricao);
}
void ConsultaCEP(const QString& cep, const QString& uf, TEndereco& endereco)
{
    programa().ConsultaCEP(cep, uf, endereco);
}
void ConsultaCEPPublico(const QString& cep, TEndereco& endereco) { programa().ConsultaCEPPublico(cep, endereco); }
TCadastro_prod ConsultaProdutoPelaBarra(const QString& barra) { return programa().ConsultaProdutoPelaBarra(barra); }

#pragma once
// The maker's web services and the public postal-code service:
//   XML service  (POST of one request line to host:19007): partner
//                registration CADPART, tax-benefit codes CBENEF, product data
//                by description PRODDESC;
//   JSON service (GET host:19016/cep?{...} and /buscaprod?{...}, the JSON
//                object unencoded on the wire): address by CEP and product by
//                barcode;
//   the public CEP service (GET <base>/ws/<cep>/json/) when the maker's CEP
//                lookup does not answer OK.
// Nothing here reports a transport failure to the operator: it becomes the
// status FALHA, an empty list, an undefined record or "99999". Replies are
// read as UTF-8. Every request makes its own HTTP client (CriaHTTP).
#include "core/MakerSettings.h"
#include "core/SharedRecords.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The key of the XML requests: Base64 of the 22 characters ms (3 figures),
// hh, nn, ss, the five-letter constant, yyyy, dd, mm of `momento` (32
// characters). Without arguments: now (Clock) and the program's constant.
QString ChaveTemporal(const QDateTime& momento, const QString& constante);
QString ChaveTemporal();
// The key of the JSON requests: Base64 of the access key.
QString ChaveFixa(const QString& chave);
QString ChaveFixa();

// The text without the first occurrence of `pedaco` (unchanged when absent).
QString RemovePrimeiraOcorrencia(const QString& pedaco, const QString& texto);

// "&", "<" and ">" of an element value as entities, so that a value cannot
// end its element or open another.
QString EscapaValorXML(const QString& valor);
using ElementosXML = QList<QPair<QString, QString>>;
// "<qvd><req><chave>" + key + "</chave><tpreq>" + tipo + "</tpreq>" + the
// elements in order, values escaped + "</req></qvd>".
QString MontaRequisicaoServicoXML(const QString& chave, const QString& tipo, const ElementosXML& elementos);
// {"name":"value",...} with no blanks, members in the order given.
QString ObjetoJSON(const ElementosXML& membros);

// What may reach a query: the CEP's figures and "-", the UF's first two
// letters (upper case), the barcode's figures.
QString CEPDaConsulta(const QString& cep);
QString UFDaConsulta(const QString& uf);
QString BarraDaConsulta(const QString& barra);

// Time-outs (connect and read) of the requests.
constexpr int kTimeoutServicoXML = 5000;
constexpr int kTimeoutCEP = 40000;
constexpr int kTimeoutProduto = 5000;

// The reply every XML transport failure reads as.
inline const QString kRespostaFalhaServico = QStringLiteral("<qvd><resp><status>FALHA</status></resp></qvd>");

// The services with given settings (tests, tools); the free functions below
// use the program's (MakerSettings::doPrograma()).
class MakerWebServices {
public:
    explicit MakerWebServices(MakerSettings settings) : settings_(std::move(settings)) {}
    const MakerSettings& settings() const { return settings_; }

    // CADPART: the reply's `codigo` when its status is OK, otherwise "99999".
    QString CadastraParceiro(const TCadastro_cliente& cliente) const;
    // CBENEF: one line "codigo|pDif Qt.qtde" per `cbenef` element in the
    // order received; empty unless the status is OK.
    QStringList ConsultaCBENEF(const QString& barra) const;
    // PRODDESC: posted, the reply not read; an undefined record.
    TCadastro_prod ConsultaProdutoPorDescricao(const QString& descricao) const;
    // The maker's CEP lookup, falling back to the public one when it does not
    // answer OK. Without a maker host nothing is asked and the record stays.
    void ConsultaCEP(const QString& cep, const QString& uf, TEndereco& endereco) const;
    // The public lookup: the record is cleared (latitude and longitude kept)
    // and filled, upper case without accents, only from an HTTP 200.
    void ConsultaCEPPublico(const QString& cep, TEndereco& endereco) const;
    // The JSON product lookup; `descricoes` always empty.
    TCadastro_prod ConsultaProdutoPelaBarra(const QString& barra) const;

private:
    QString postaXML(const QString& tipo, const ElementosXML& elementos) const;
    QString getJSON(const QString& caminho, const ElementosXML& membros, int timeoutMs) const;

    MakerSettings settings_;
};

QString CadastraParceiro(const TCadastro_cliente& cliente);
QStringList ConsultaCBENEF(const QString& barra);
TCadastro_prod ConsultaProdutoPorDescricao(const QString& descricao);
void ConsultaCEP(const QString& cep, const QString& uf, TEndereco& endereco);
void ConsultaCEPPublico(const QString& cep, TEndereco& endereco);
TCadastro_prod ConsultaProdutoPelaBarra(const QString& barra);

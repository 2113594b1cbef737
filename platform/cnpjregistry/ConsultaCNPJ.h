#pragma once
// The federal company registry, asked for a CNPJ behind a captcha: first the
// captcha picture of a new session, then the query with the CNPJ and the
// text the operator read. One backend is installed at start-up; the program
// ships none, so until one is installed no query can be made.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvcnpj {

// What the registry answers for a company.
struct EmpresaReceita {
    QString EmpresaTipo; // "MATRIZ" / "FILIAL"
    QString RazaoSocial;
    QString Porte;
    QDate Abertura;
    QString Fantasia;
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Situacao;
    QString CNAE1; // main activity, code and description
    QString EndEletronico; // e-mail
    QString Telefone;
    QStringList CNAE2; // secondary activities, in the registry's order
};

class TQvConsultaCNPJ {
public:
    virtual ~TQvConsultaCNPJ() = default;

    // Proxy of the exchanges, and whether the city's IBGE code is looked up.
    QString ProxyHost;
    QString ProxyPort = QStringLiteral("8080");
    bool PesquisarIBGE = false;

    // The captcha picture (PNG bytes) of a new session. Throws
    // std::runtime_error when the registry cannot be reached.
    virtual QByteArray captcha() = 0;
    // The company of the CNPJ (as shown, with its punctuation) when the
    // registry accepted the captcha text; nothing when it refused. Throws
    // std::runtime_error when the registry cannot be reached.
    virtual std::optional<EmpresaReceita> consulta(const QString& cnpj, const QString& captcha) = 0;
};

// The installed backend; null while none is.
TQvConsultaCNPJ* consultaCNPJ();
// Installs it (not owned; null removes it).
void instalarConsultaCNPJ(TQvConsultaCNPJ* backend);

} // namespace qvcnpj

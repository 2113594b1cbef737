#pragma once
// A PIX payment service provider (PSP) as the charges see it: immediate
// charges (create, query, revise), refunds of a received PIX and the query
// of that PIX. Each operation answers true when the provider accepted it;
// otherwise Problema() tells why (the provider's problem JSON, or one made
// here for a failure below HTTP). Nothing here knows the shop's tables.
#include <QString>

#include <memory>
#include <vector>

namespace qvpix {

// The kinds of PIX key, in the order of the key-type lists.
enum class TipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// The kind of key a text is: an e-mail address, a CPF or a CNPJ with valid
// check digits (masks allowed), a mobile number in the "+55..." form, a
// random key (UUID), or none.
TipoChave DetectarTipoChave(const QString& chave);
// "tchEmail", ...
QString NomeTipoChave(TipoChave tipo);

enum class StatusCobranca {
    stcNENHUM,
    stcATIVA,
    stcCONCLUIDA,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR,
    stcREMOVIDA_PELO_PSP
};
enum class StatusDevolucao { stdNENHUM, stdEM_PROCESSAMENTO, stdDEVOLVIDO, stdNAO_REALIZADO };
// The API's words ("ATIVA", "EM_PROCESSAMENTO", ...) and back; an unknown
// word is NENHUM.
StatusCobranca StatusCobrancaDeTexto(const QString& texto);
QString TextoStatusCobranca(StatusCobranca status);
StatusDevolucao StatusDevolucaoDeTexto(const QString& texto);

// What went wrong, as the API's problem object (RFC 7807) gives it.
struct Problema {
    int status = 0; // HTTP status; 0 below HTTP
    QString title;
    QString detail;
    QString json; // the body as received (or as made here)
    void Clear() { *this = {}; }
};

// The charge asked for (POST /cob).
struct CobSolicitada {
    QString chave;
    int expiracao = 0; // seconds
    QString devedorNome;
    QString devedorCpf;
    QString devedorCnpj;
    qint64 valorCentavos = 0; // the amount in cents ("original")
    QString solicitacaoPagador;
    void Clear() { *this = {}; }
};

// The charge as created or queried.
struct Cobranca {
    QString txId;
    int revisao = 0;
    StatusCobranca status = StatusCobranca::stcNENHUM;
    QString location;
    QString pixCopiaECola;
    QString valorOriginal;
    QString criacao; // calendario.criacao
    // The end-to-end ids of the PIX received for it, in the answer's order.
    std::vector<QString> pixRecebidos;
};

// A refund asked for (PUT /pix/{e2eid}/devolucao/{id}).
struct DevolucaoSolicitada {
    qint64 valorCentavos = 0;
    QString natureza = QStringLiteral("ORIGINAL");
    QString descricao;
    void Clear() { *this = {}; }
};

struct Devolucao {
    QString id;
    QString rtrId;
    QString valor;
    StatusDevolucao status = StatusDevolucao::stdNENHUM;
};

// A received PIX (GET /pix/{e2eid}) with its refunds.
struct PixRecebido {
    QString endToEndId;
    QString txid;
    QString valor;
    QString horario;
    std::vector<Devolucao> devolucoes;
};

class PixProvider {
public:
    virtual ~PixProvider() = default;
    virtual QString Nome() const = 0;

    virtual bool CriarCobrancaImediata(const CobSolicitada& cob, Cobranca& gerada) = 0;
    virtual bool ConsultarCobrancaImediata(const QString& txId, int revisao, Cobranca& completa) = 0;
    // Revises the charge's status (the only revision the program makes).
    virtual bool RevisarCobrancaImediata(const QString& txId, StatusCobranca status, Cobranca& revisada) = 0;
    virtual bool SolicitarDevolucaoPix(const QString& e2eid, const QString& idDevolucao,
                                       const DevolucaoSolicitada& pedido, Devolucao& devolucao) = 0;
    virtual bool ConsultarPix(const QString& e2eid, PixRecebido& pix) = 0;

    // Why the last operation failed.
    const Problema& UltimoProblema() const { return problema_; }

protected:
    Problema problema_;
};

// A provider the program cannot speak to: every operation fails with a
// problem that says so.
class ProvedorIndisponivel : public PixProvider {
public:
    explicit ProvedorIndisponivel(QString nome);
    QString Nome() const override { return nome_; }
    bool CriarCobrancaImediata(const CobSolicitada&, Cobranca&) override { return falha(); }
    bool ConsultarCobrancaImediata(const QString&, int, Cobranca&) override { return falha(); }
    bool RevisarCobrancaImediata(const QString&, StatusCobranca, Cobranca&) override { return falha(); }
    bool SolicitarDevolucaoPix(const QString&, const QString&, const DevolucaoSolicitada&, Devolucao&) override
    {
        return falha();
    }
    bool ConsultarPix(const QString&, PixRecebido&) override { return falha(); }

private:
    bool falha();
    QString nome_;
};

// The receiver of the dynamic QR (BR Code) text.
struct Recebedor {
    QString nome;
    QString cidade;
    QString cep;
    QString uf;
};

// The copy-and-paste text of a dynamic charge whose payload is at
// `location` (the BR Code: point of initiation 12, the PIX GUI with the
// location, category 0000, currency 986, country BR, the receiver's name (25)
// and city (15) without accents, "***" as the reference, CRC16 last).
QString GerarQRCodeDinamico(const QString& location, const Recebedor& recebedor);
// The four hex digits (CRC16-CCITT, 0xFFFF start) that close a BR Code
// whose text up to and including "6304" is given.
QString CRC16BRCode(const QString& textoAte6304);

} // namespace qvpix

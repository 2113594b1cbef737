#pragma once
// The maker's line service (`ServicoTCPLinhas`, host_qvd_ws port 19001): a
// raw TCP connection that takes one XML request line, followed by three
// CR LF pairs, and answers lines until it falls silent. Three questions:
//   retained ICMS   "<icmsret>barcode</icmsret>"
//   NCM history     "<HISTNCM><barra>barcode</barra><HISTNCM>" (the closing
//                   tag has no "/", as the service expects)
//   tax history     "<QVDTRIBUTOS>" + barra, ncm, uf_origem, uf_destino (each
//                   only when not empty) + "</QVDTRIBUTOS>"
// Every wait runs in a local event loop; its length comes from TemposTCP().
#include "core/MakerSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

class DataSet;

// The waits of the line service. The program's record is TemposTCP(); tests
// shrink it.
struct TemposServicoTCP {
    int conexaoMs = 200; // connecting
    int leituraMs = 3000; // the client's read time-out (also bounds sending the request)
    int pausaInicialMs = 100; // before the first read
    int linhaMs = 100; // one line ended by CR
    int entreLeiturasMs = 50; // between two reads
    int esperaICMSMs = 500; // after sending the retained-ICMS request
    // A reply that keeps coming ends here however the peer trickles its
    // lines, and so does one larger than the cap: both read as no reply.
    int totalMs = 30000;
    qint64 maxBytes = qint64(16) << 20;
};
TemposServicoTCP& TemposTCP();

// Waits in a local event loop (timers and sockets keep running).
void AguardaMs(int ms);

// "Repositorio do TCP CLIENTE": the hidden holder of the TCP client
// `IdTCPClient` (IPv4).
class Tfrmtcp : public QObject {
    Q_OBJECT
public:
    explicit Tfrmtcp(QObject* parent = nullptr);

    QTcpSocket IdTCPClient;

    // Connects within the connect time-out; false (disconnected) otherwise.
    bool Conecta(const QString& host, int porta);
    void Desconecta();
    // The line followed by three CR LF pairs, as UTF-8; waits until it is out.
    void EnviaLinha(const QString& linha);
    // Reads the reply: after a first pause, one line ended by CR at a time
    // (an error or a time-out is an empty read; the line is kept without its
    // CR), non-empty lines appended unchanged; it ends after `tentativas` + 1
    // empty reads in a row while nothing came, or after 6 in a row once
    // something did. Read as UTF-8. A reply still coming at TemposTCP's
    // totalMs, or larger than its maxBytes, is no reply (empty).
    QString LerRespostaTCP(int tentativas);

private:
    // One line ended by CR within `ms`; empty on time-out or error. Data
    // without a CR is returned once the peer closed.
    QByteArray leLinha(int ms);
};

// The Part's entry points on the one program-wide Tfrmtcp: created and
// connected with the program's settings; false (released) when it cannot
// connect.
bool ConectaServicoTCP();
void DesconectaServicoTCP();
QString LerRespostaTCP(int tentativas);

// The in-memory history tables (emptied at the start of each history
// request, keeping the last result until the next):
//   tblhistncm  ncm, cest (text 10), qtde_vendas, qtde_unidades (float),
//               operacao (integer), descricao_operacao (text);
//   tblhisttrib barra, uf_origem, uf_destino (text 2), mva, icms, reducao
//               (float), ncm (text 8), cest (text 7), pST, vBCSTRet (float),
//               qtde (integer).
DataSet& tblhistncm();
DataSet& tblhisttrib();

// "FABRICANTES", "NFe - Modelo 55", "NFCe - Modelo 65" for 0, 1, 2; empty otherwise.
QString DescricaoOperacaoNCM(int operacao);

// The requests with given settings (host and port of the line service).
class MakerLineService {
public:
    explicit MakerLineService(MakerSettings settings) : settings_(std::move(settings)) {}

    static QString LinhaICMSRetido(const QString& barra);
    static QString LinhaHistoricoNCM(const QString& barra);
    static QString LinhaHistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                          const QString& ufDestino);

    // Connects, sends, waits, reads with `tentativas` and disconnects; an
    // empty reply when it cannot connect.
    QString Pergunta(const QString& linha, int esperaMs, int tentativas) const;

    // Lines money(pST) + "|" + money(vBCSTRet), one per item; empty unless
    // the status is OK.
    QStringList ConsultaICMSRetido(const QString& barra) const;
    // Fill their table from the reply; the number of rows.
    int CarregaHistoricoNCM(const QString& barra) const;
    int CarregaHistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                 const QString& ufDestino) const;

    // The reply readers (no network).
    static QStringList LeICMSRetido(QString resposta);
    static int LeHistoricoNCM(QString resposta, DataSet& tabela);
    static int LeHistoricoTributos(QString resposta, DataSet& tabela);

private:
    MakerSettings settings_;
};

// With the program's settings.
QStringList ConsultaICMSRetido(const QString& barra);

// The notices of an empty history.
inline const QString kSemHistoricoNCM = QStringLiteral("O produto não possui histórico de NCM no servidor !");
inline const QString kSemHistoricoTributos =
    QStringLiteral("O item não possui histórico no XKWB (QVD Server Service Center) !");

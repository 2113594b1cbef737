#include "nfe55/TransmissaoNFe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/FieldText.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/EsperaEmSegundoPlano.h"
#include "nfce/HoraFiscal.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/DevolucaoNFe.h"
#include "nfe55/ImpressaoDANFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "nfe55/LeituraNFe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <exception>

using namespace qvfiscal;

namespace {

using leituranfe::Q;
using leituranfe::Verdadeiro;

Leitura LerNFe(int numero) { return Ler(QStringLiteral("select * from nfe where numero=?"), {numero}); }

// "NR.<nNF> NR INTERNO <numero> R$ <vNF>" of the log lines, as the document
// reads now.
QString DescricaoNoLog(int numero)
{
    const Leitura lida = LerNFe(numero);
    const LinhaLida nfe = lida.primeira();
    return QStringLiteral("NR.") + nfe.texto("nNF") + QStringLiteral(" NR INTERNO ") + QString::number(numero)
           + QStringLiteral(" R$ ") + FloatToStrBR(nfe.numero("Total_ICMSTot_vNF"));
}

// A file of the NF-e archive; a write that fails raises, so nothing goes on
// as if it had been kept.
void Arquivar(const std::string& xml, const QString& arquivo)
{
    if (!GravaTextoServidor(Q(xml), PastaXMLNFe(), arquivo))
        throw EQvException(
            QStringLiteral("Não foi possível gravar o arquivo %1 em %2.").arg(arquivo, PastaXMLNFe()).toStdString());
}

// One transmission at a time: the send waits on a worker thread while the
// window keeps running, and nothing may reach the component meanwhile.
bool transmitindo = false;

// The first line of an error's text.
QString PrimeiraLinha(const std::exception& e) { return QString::fromUtf8(e.what()).section(u'\n', 0, 0).trimmed(); }

// The authority's verdict on the note sent: its protocol's code, else the
// answer's (0 when it never answered, or answered only that it received or
// is processing the batch), with its reason.
struct Resposta {
    int cStat = 0;
    QString xMotivo;
};

Resposta RespostaDoEnvio(TQvNFe& componente, const TNFe& nota)
{
    TWebServices& ws = componente.WebServices();
    if (nota.procNFe.cStat != 0)
        return {nota.procNFe.cStat, Q(nota.procNFe.xMotivo)};
    if (ws.Retorno().cStat != 0 && ws.Retorno().cStat != 105)
        return {ws.Retorno().cStat, Q(ws.Retorno().xMotivo)};
    const int envio = ws.Enviar().cStat;
    if (envio == 103 || envio == 105)
        return {};
    return {envio, Q(ws.Enviar().xMotivo)};
}

ObservadorEtapasTransmissaoNFe& observador()
{
    static ObservadorEtapasTransmissaoNFe o;
    return o;
}

void etapa(const char* nome)
{
    if (observador())
        observador()(nome);
}

// The authority already holds a note of this number: the same key (204) or
// another one (539).
bool Duplicidade(int cStat) { return cStat == 204 || cStat == 539; }

enum class Situacao { Autorizada, NaoAutorizada, SemResposta };

// The protocol of the note the component holds asked of the authority by its
// key; authorized, the note carries it (and its nfeProc).
Situacao ConsultarProtocolo(TQvNFe& componente, int nNF)
{
    TNFeConsulta& consulta = componente.WebServices().Consulta();
    consulta.Clear();
    AvisoNFCe aviso(QStringLiteral("Consultando NFe ") + QString::number(nNF), QStringLiteral("Aguarde !!!"));
    try {
        EsperarEmSegundoPlano([&componente] { componente.Consultar(); });
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("ERRO NA CONSULTA DA NFe. NR.%1 %2").arg(nNF).arg(PrimeiraLinha(e)));
        return consulta.cStat == 0 ? Situacao::SemResposta : Situacao::NaoAutorizada;
    }
    const TNFe& nota = componente.NotasFiscais().Items(0).NFe();
    if (TQvNFe::CstatConfirmada(consulta.cStat) && !nota.procNFe.nProt.empty())
        return Situacao::Autorizada;
    return consulta.cStat == 0 ? Situacao::SemResposta : Situacao::NaoAutorizada;
}

class Transmissao {
public:
    explicit Transmissao(int numero) : numero_(numero) {}
    // True once the note went to the authority (or was found authorized there).
    bool Executar();

private:
    enum class Retomada { Nenhuma, Autorizada, SemResposta };
    Retomada RetomarEnvioAnterior(int nNF);
    void Preparar(TNFe& nota, NotaFiscal& nf);
    void Enviada(NotaFiscal& nf, const QString& erroDoEnvio);
    void Autorizada(NotaFiscal& nf);
    void Registrar(NotaFiscal& nf);
    void Imprimir();
    void Recusada(const Resposta& r);
    void SemResposta(const QString& erro);

    int numero_;
};

bool Transmissao::Executar()
{
    const int nNF = NumerarNFe(numero_);
    etapa("numerada");
    ConfignfSettings(dm().dbdados).reload();
    switch (RetomarEnvioAnterior(nNF)) {
    case Retomada::Autorizada: return true;
    case Retomada::SemResposta: return false;
    case Retomada::Nenhuma: break;
    }
    RecalcularTotaisNFe(numero_);
    TNFe& nota = MontarNFe(numero_).nota;
    NotaFiscal& nf = dmfiscal().nfe().NotasFiscais().Items(0);
    try {
        Preparar(nota, nf);
    } catch (const std::exception& e) {
        // Invalid data: the note never left.
        GravaLogDiario(QStringLiteral("ERRO NOS DADOS DA NFe. ") + DescricaoNoLog(numero_) + u' ' + PrimeiraLinha(e));
        MostraAlerta2(QStringLiteral("Erro nos dados da NFe."), QStringLiteral("Erro de validação !"),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
        QCoreApplication::processEvents();
        return false;
    }
    QString erroDoEnvio;
    {
        AvisoNFCe aviso(QStringLiteral("Transmitindo NFe ") + QString::number(nNF), QStringLiteral("Aguarde !!!"));
        TQvNFe& componente = dmfiscal().nfe();
        try {
            EsperarEmSegundoPlano([&componente, nNF] { componente.Enviar(nNF, false, true, false); });
        } catch (const std::exception& e) {
            erroDoEnvio = PrimeiraLinha(e);
        }
    }
    Enviada(nf, erroDoEnvio);
    QCoreApplication::processEvents();
    return true;
}

// A note this document staged and sent before, whose answer may have been
// lost: its key is asked of the authority before anything is built again,
// so an authorized note is recorded (with the very file it was sent as)
// and never sent under its number a second time. Without an answer nothing
// is sent.
Transmissao::Retomada Transmissao::RetomarEnvioAnterior(int nNF)
{
    const Leitura lida = LerNFe(numero_);
    const LinhaLida nfe = lida.primeira();
    const QString arquivo = nfe.texto("Arquivo_XML_Antes_de_Enviar").trimmed();
    if (Verdadeiro(nfe.valor("enviada")) || nfe.texto("chave").trimmed().isEmpty() || arquivo.isEmpty())
        return Retomada::Nenhuma;
    const QString texto = LeTextoServidor(PastaXMLNFe(), arquivo);
    if (texto.isEmpty())
        return Retomada::Nenhuma;
    ConfigurarNFe();
    TQvNFe& componente = dmfiscal().nfe();
    if (!componente.NotasFiscais().LoadFromString(texto.toStdString()) || componente.NotasFiscais().Count() == 0)
        return Retomada::Nenhuma;
    switch (ConsultarProtocolo(componente, nNF)) {
    case Situacao::Autorizada: Autorizada(componente.NotasFiscais().Items(0)); return Retomada::Autorizada;
    case Situacao::SemResposta:
        SemResposta(QStringLiteral("A consulta da NFe enviada antes não teve resposta."));
        return Retomada::SemResposta;
    case Situacao::NaoAutorizada: break;
    }
    return Retomada::Nenhuma;
}

// Staged, signed, checked and kept as "nfe-<nNF>.xml" before it is sent;
// the row keeps the moment of issue as this machine's time.
void Transmissao::Preparar(TNFe& nota, NotaFiscal& nf)
{
    const QString id = Q(nota.infNFe.ID);
    const QString antes = QStringLiteral("nfe-") + QString::number(nota.Ide.nNF) + QStringLiteral(".xml");
    const QDateTime emissao =
        FromModelDate(HoraLocalDoDocumento(dmfiscal().nfe(), std::to_string(nota.Ide.cUF), nota.Ide.dEmi));
    {
        Transaction tx(dm().dbdados);
        AtualizarLinhaNFe(numero_, {{QStringLiteral("id"), id},
                                    {QStringLiteral("chave"), id.mid(3)},
                                    {QStringLiteral("enviada"), false},
                                    {QStringLiteral("dEmi"), emissao.date()},
                                    {QStringLiteral("hEmi"), emissao.time()},
                                    {QStringLiteral("Arquivo_XML_Antes_de_Enviar"), antes}});
        tx.commit();
    }
    etapa("preparada");
    AtualizarTabelasNFe(numero_);
    TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    notas.Assinar();
    notas.Validar();
    std::string regras;
    if (!notas.ValidarRegrasdeNegocios(regras))
        throw EQvException(regras);
    Arquivar(nf.XMLOriginal(), antes);
    etapa("arquivada");
}

// What the send came to: authorized; a duplicate of a note the authority
// holds, whose protocol is then asked for; refused; or no answer, after
// which the key is asked for too (the note may have been authorized while
// its answer was lost).
void Transmissao::Enviada(NotaFiscal& nf, const QString& erroDoEnvio)
{
    TQvNFe& componente = dmfiscal().nfe();
    const Resposta r = RespostaDoEnvio(componente, nf.NFe());
    if (TQvNFe::CstatConfirmada(r.cStat) && !nf.NFe().procNFe.nProt.empty()) {
        Autorizada(nf);
        return;
    }
    if (r.cStat != 0 && !Duplicidade(r.cStat)) {
        Recusada(r);
        return;
    }
    switch (ConsultarProtocolo(componente, nf.NFe().Ide.nNF)) {
    case Situacao::Autorizada: Autorizada(nf); return;
    case Situacao::NaoAutorizada:
        if (r.cStat != 0) {
            Recusada(r);
            return;
        }
        break;
    case Situacao::SemResposta: break;
    }
    SemResposta(erroDoEnvio);
}

// The authorization recorded (the file first, then the row), the DANFE and
// the automatic e-mail; a print that fails is said as such and keeps no
// e-mail from going.
void Transmissao::Autorizada(NotaFiscal& nf)
{
    GravaLogDiario(QStringLiteral("TRANSMITIDA A NFe. ") + DescricaoNoLog(numero_));
    try {
        Registrar(nf);
    } catch (const std::exception& e) {
        // The next transmission asks for the key again and records it.
        GravaLogDiario(QStringLiteral("NFe. AUTORIZADA E NÃO REGISTRADA ") + DescricaoNoLog(numero_) + u' '
                       + PrimeiraLinha(e));
        currentSound().beep();
        MostraAlerta2(QStringLiteral("NFe autorizada, mas não registrada !"),
                      QStringLiteral("Transmita a NFe novamente para registrar a autorização."),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
        return;
    }
    Imprimir();
    if (PathSettings(dm().dblocal).get(PathField::NFe_Enviar_Email_Automatico))
        EnviarEmailNFe(numero_);
}

void Transmissao::Registrar(NotaFiscal& nf)
{
    const TNFe& nota = nf.NFe();
    const QString chave = Q(nota.procNFe.chNFe);
    const QString arquivo = chave + QStringLiteral(".xml");
    Arquivar(nf.XMLOriginal(), arquivo);
    etapa("autorizada");
    {
        Transaction tx(dm().dbdados);
        MovimentarEstoqueDaDevolucao(dm().dbdados, numero_, EstoqueDaDevolucao::Autorizada);
        AtualizarLinhaNFe(numero_, {{QStringLiteral("enviada"), true},
                                    {QStringLiteral("id"), Q(nota.infNFe.ID)},
                                    {QStringLiteral("chave"), chave},
                                    {QStringLiteral("protocolo"), Q(nota.procNFe.nProt)},
                                    {QStringLiteral("Arquivo_XML_Enviado"), arquivo}});
        tx.commit();
    }
    etapa("gravada");
    AtualizarTabelasNFe(numero_);
}

// The DANFE on the workstation's printer, on screen where none is set.
void Transmissao::Imprimir()
{
    try {
        const bool semImpressora =
            PathSettings(dm().dblocal).get(PathField::NFe_Impressora_Padrao_Nome).trimmed().isEmpty();
        ImprimirDANFENFe(semImpressora);
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("ERRO NA IMPRESSÃO DA DANFE DA NFe. ") + DescricaoNoLog(numero_) + u' '
                       + PrimeiraLinha(e));
        currentSound().beep();
        MostraAlerta2(QStringLiteral("NFe autorizada !"), QStringLiteral("Não foi possível imprimir a DANFE !"),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
    }
}

void Transmissao::Recusada(const Resposta& r)
{
    const QString motivo = QString::number(r.cStat) + u' ' + r.xMotivo;
    GravaLogDiario(QStringLiteral("ERRO NA TRANSMISSÃO DA NFe. ") + DescricaoNoLog(numero_) + u' ' + motivo);
    currentSound().beep();
    MostraAlerta(motivo, 0);
}

void Transmissao::SemResposta(const QString& erro)
{
    GravaLogDiario(QStringLiteral("NFe. SEM RESPOSTA DA SEFAZ ") + DescricaoNoLog(numero_) + u' ' + erro);
    currentSound().beep();
    MostraAlerta2(QStringLiteral("A SEFAZ não respondeu !"),
                  QStringLiteral("A NFe ainda não está autorizada: transmita-a novamente."),
                  erro.isEmpty() ? std::nullopt : std::optional<QStringList>(QStringList{erro}), 0);
}

void Recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

} // namespace

int NumerarNFe(int numero)
{
    const int atual = LerNFe(numero).primeira().inteiro("nNF");
    if (atual != 0)
        return atual;
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    const auto nNF = static_cast<int>(Counters::next(banco, "numero_nfe"));
    AtualizarLinhaNFe(numero, {{QStringLiteral("nNF"), nNF}});
    tx.commit();
    AtualizarTabelasNFe(numero);
    return nNF;
}

bool TransmitirNFe(int numero)
{
    if (transmitindo || LerNFe(numero).rs.rows.empty())
        return false;
    transmitindo = true;
    struct Fim {
        ~Fim() { transmitindo = false; }
    } fim;
    return Transmissao(numero).Executar();
}

void DefinirObservadorEtapasTransmissaoNFe(ObservadorEtapasTransmissaoNFe o) { observador() = std::move(o); }

void EnviarEmailNFe(int numero)
{
    const Leitura lida = LerNFe(numero);
    if (lida.rs.rows.empty()) {
        Recusa(QStringLiteral("Não foi selecionada nenhuma NFe !"));
        return;
    }
    const LinhaLida nfe = lida.primeira();
    if (!Verdadeiro(nfe.valor("enviada"))) {
        Recusa(QStringLiteral("Nota ainda não transmitida !!!"));
        return;
    }
    const QString arquivo = nfe.texto("Arquivo_XML_Enviado").trimmed();
    if (arquivo.isEmpty())
        return;
    ConfigurarNFe();
    TQvNFe& componente = dmfiscal().nfe();
    const QString texto = LeTextoServidor(PastaXMLNFe(), arquivo);
    if (texto.isEmpty() || !componente.NotasFiscais().LoadFromString(texto.toStdString())
        || componente.NotasFiscais().Count() == 0)
        return;
    NotaFiscal& nf = componente.NotasFiscais().Items(0);

    QStringList anexos;
    if (TQvDFeDANFeReport* danfe = componente.DANFE()) {
        danfe->SetNomeDocumento("");
        danfe->SetPathPDF(componente.Configuracoes().Arquivos().PathNFe);
        nf.ImprimirPDF();
        anexos << Q(danfe->ArquivoPDF());
    }
    const QString temp = ProgramFolder::file(QStringLiteral("temp"));
    QDir().mkpath(temp);
    const QString xml = QDir(temp).filePath(arquivo);
    if (!GravaBytesNoArquivo(nf.XMLOriginal(), xml))
        return;
    anexos << xml;

    const SistemaSettings sistema(dm().dbdados);
    Tfrmemailnfce composer(ModalDialogs::mainWindow());
    composer.arquivos_anexo = anexos;
    composer.assunto = QStringLiteral("XML e PDF da NFe Nro. ") + nfe.texto("cNF") + QStringLiteral(" - ")
                       + sistema.get(SistemaField::cnpj) + u' ' + sistema.get(SistemaField::razao);
    composer.cliente.clear();
    composer.edtemail->setText(nfe.texto("email"));
    composer.tipo_de_email = 3;
    composer.painel->setText(QStringLiteral("NFe"));
    ModalDialogs::exec(composer, {composer.windowTitle(), composer.assunto});
    QFile::remove(xml);
}

#include "nfe55/TransmissaoNFe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/FieldText.h"
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/EsperaEmSegundoPlano.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/DocumentoNFe.h"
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

class Transmissao {
public:
    explicit Transmissao(int numero) : numero_(numero) {}
    // True once the note went to the authority.
    bool Executar();

private:
    void Preparar(TNFe& nota, NotaFiscal& nf);
    void Autorizada(NotaFiscal& nf);

    int numero_;
};

bool Transmissao::Executar()
{
    bool enviou = false;
    const int nNF = NumerarNFe(numero_);
    ConfignfSettings(dm().dbdados).reload();
    RecalcularTotaisNFe(numero_);
    TNFe& nota = MontarNFe(numero_).nota;
    NotaFiscal& nf = dmfiscal().nfe().NotasFiscais().Items(0);
    try {
        Preparar(nota, nf);
        AvisoNFCe aviso(QStringLiteral("Transmitindo NFe ") + QString::number(nNF), QStringLiteral("Aguarde !!!"));
        TQvNFe& componente = dmfiscal().nfe();
        bool enviado = false;
        enviou = true;
        EsperarEmSegundoPlano([&componente, &enviado, nNF] { enviado = componente.Enviar(nNF, false, true, false); });
        aviso.fechar();
        if (enviado) {
            const int cStat = nota.procNFe.cStat;
            if (TQvNFe::CstatConfirmada(cStat)) {
                Autorizada(nf);
            } else {
                const QString motivo = QString::number(cStat) + u' ' + Q(nota.procNFe.xMotivo);
                GravaLogDiario(QStringLiteral("ERRO NA TRANSMISSÃO DA NFe. ") + DescricaoNoLog(numero_) + u' '
                               + motivo);
                currentSound().beep();
                MostraAlerta(motivo, 0);
            }
        }
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("ERRO NA TRANSMISSÃO DA NFe. ") + DescricaoNoLog(numero_));
        MostraAlerta2(QStringLiteral("Erro nos dados da NFe."), QStringLiteral("Erro de validação !"),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
    }
    QCoreApplication::processEvents();
    return enviou;
}

// Staged, signed, checked and kept as "nfe-<nNF>.xml" before it is sent.
void Transmissao::Preparar(TNFe& nota, NotaFiscal& nf)
{
    const QString id = Q(nota.infNFe.ID);
    const QString antes = QStringLiteral("nfe-") + QString::number(nota.Ide.nNF) + QStringLiteral(".xml");
    {
        Transaction tx(dm().dbdados);
        AtualizarLinhaNFe(numero_, {{QStringLiteral("id"), id},
                                    {QStringLiteral("chave"), id.mid(3)},
                                    {QStringLiteral("enviada"), false},
                                    {QStringLiteral("hEmi"), Clock::now().time()},
                                    {QStringLiteral("Arquivo_XML_Antes_de_Enviar"), antes}});
        tx.commit();
    }
    AtualizarTabelasNFe(numero_);
    TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    notas.Assinar();
    notas.Validar();
    std::string regras;
    if (!notas.ValidarRegrasdeNegocios(regras))
        throw EQvException(regras);
    Arquivar(nf.XMLOriginal(), antes);
}

// The authorization recorded: the file first, then the row.
void Transmissao::Autorizada(NotaFiscal& nf)
{
    const TNFe& nota = nf.NFe();
    GravaLogDiario(QStringLiteral("TRANSMITIDA A NFe. ") + DescricaoNoLog(numero_));
    const QString chave = Q(nota.procNFe.chNFe);
    const QString arquivo = chave + QStringLiteral(".xml");
    Arquivar(nf.XMLOriginal(), arquivo);
    {
        Transaction tx(dm().dbdados);
        AtualizarLinhaNFe(numero_, {{QStringLiteral("enviada"), true},
                                    {QStringLiteral("id"), Q(nota.infNFe.ID)},
                                    {QStringLiteral("chave"), chave},
                                    {QStringLiteral("protocolo"), Q(nota.procNFe.nProt)},
                                    {QStringLiteral("Arquivo_XML_Enviado"), arquivo}});
        tx.commit();
    }
    AtualizarTabelasNFe(numero_);
    ImprimirDANFENFe();
    if (PathSettings(dm().dblocal).get(PathField::NFe_Enviar_Email_Automatico))
        EnviarEmailNFe(numero_);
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

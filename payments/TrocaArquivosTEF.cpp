/*
 * Makes a card sale by exchanging text files with a separate program. A sale clears old files,
 * writes the request, starts the program if a command is set, waits for a complete answer and
 * accepts it if its codes, amount and document fit. Clearing must come first, because the wait
 * looks at nothing but the answer file. The completeness test and the full reading share one INI
 * parser, and two key tables serve both for reading an answer into the record and for writing the
 * record as text.
 */
#include "payments/TrocaArquivosTEF.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Windows1252.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "payments/CardProgramWait.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/sound/Sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <initializer_list>
#include <utility>

namespace {

// The text fields of the answer, by key, in the record's order around the
// amount and the three moments.
using CampoTexto = QString TRetorno_TEF::*;
const std::pair<const char*, CampoTexto> kAntes[] = {
    {"operacao", &TRetorno_TEF::operacao},
    {"documento", &TRetorno_TEF::documento},
};
// A row added here is both read and written without further code. Reading ignores the case of the
// key; writing keeps it as spelled here.
const std::pair<const char*, CampoTexto> kDepois[] = {
    {"rede", &TRetorno_TEF::rede},
    {"codigo_de_controle", &TRetorno_TEF::codigo_de_controle},
    {"nome_do_cliente", &TRetorno_TEF::nome_do_cliente},
    {"Tipo_de_Parcelamento", &TRetorno_TEF::Tipo_de_Parcelamento},
    {"Tipo_de_financiamento", &TRetorno_TEF::Tipo_de_financiamento},
    {"Qtde_Parcelas", &TRetorno_TEF::Qtde_Parcelas},
    {"Tipo_de_Cartao", &TRetorno_TEF::Tipo_de_Cartao},
    {"NSU", &TRetorno_TEF::NSU},
    {"Codigo_de_autorizacao", &TRetorno_TEF::Codigo_de_autorizacao},
    {"Indice_rede_adquirente", &TRetorno_TEF::Indice_rede_adquirente},
    {"Numero_do_cartao", &TRetorno_TEF::Numero_do_cartao},
    {"Nome_do_Produto", &TRetorno_TEF::Nome_do_Produto},
    {"Valor_devido", &TRetorno_TEF::Valor_devido},
    {"Valor_reajustado", &TRetorno_TEF::Valor_reajustado},
    {"Data_pre_datado", &TRetorno_TEF::Data_pre_datado},
    {"NSU_Original", &TRetorno_TEF::NSU_Original},
    {"Mensagem_ao_operador", &TRetorno_TEF::Mensagem_ao_operador},
    {"Nome_do_Cartao", &TRetorno_TEF::Nome_do_Cartao},
    {"Valor_original", &TRetorno_TEF::Valor_original},
    {"Valor_do_Troco", &TRetorno_TEF::Valor_do_Troco},
    {"Valor_do_Desconto", &TRetorno_TEF::Valor_do_Desconto},
    {"Taxa_de_Servico", &TRetorno_TEF::Taxa_de_Servico},
    {"Taxa_de_Embarque", &TRetorno_TEF::Taxa_de_Embarque},
    {"Data_vencimento", &TRetorno_TEF::Data_vencimento},
    {"Nome_do_cartao_padronizado", &TRetorno_TEF::Nome_do_cartao_padronizado},
    {"Data_no_Comprovante", &TRetorno_TEF::Data_no_Comprovante},
    {"Hora_No_Comprovante", &TRetorno_TEF::Hora_No_Comprovante},
};

const QString kFormatoMomento = QStringLiteral("dd/MM/yyyy HH:mm:ss");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHora = QStringLiteral("HH:mm:ss");

// Tabs and line breaks fall in the removed range too, so a value stays on one line.
QString semControles(QString texto)
{
    texto.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return texto;
}

// Section [TEF] of an INI text: keys in lower case (INI keys ignore case),
// values trimmed.
QHash<QString, QString> secaoTEF(const QString& texto)
{
    QHash<QString, QString> chaves;
    // Lines before the [TEF] header are ignored, and any other header switches reading off again.
    bool naSecao = false;
    for (QString linha : texto.split(u'\n')) {
        // Trimming also removes the carriage return left when a CRLF text is split at the line
        // feed.
        linha = linha.trimmed();
        if (linha.startsWith(u'[')) {
            naSecao = linha.compare(QLatin1String("[TEF]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first "=" divides key and value, so a value may contain more of them. A line that
        // starts with "=" has no key and is dropped.
        const qsizetype igual = linha.indexOf(u'=');
        if (!naSecao || igual <= 0 || linha.startsWith(u';'))
            continue;
        // The first of repeated keys wins: "valor=10,00" followed by "valor=20,00" keeps 10,00.
        const QString chave = linha.left(igual).trimmed().toLower();
        // Control bytes (an NSU with an escape in it) never reach the record,
        // the database or a receipt.
        if (!chaves.contains(chave))
            chaves.insert(chave, semControles(linha.mid(igual + 1)).trimmed());
    }
    return chaves;
}

// A float with the regional decimal comma ("1.234,50"); a text without a
// comma as a plain number; anything else 0.
double valorINI(const QString& texto)
{
    // The comma decides how dots are read: "1.234,50" goes through the money rule, while "1.234"
    // has no comma and gives 1.234, not 1234.
    if (texto.contains(u','))
        return TextoParaValor(texto);
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0;
}

// The first of the formats the text reads in (invalid when none).
template <class T> T lerComFormatos(const QString& texto, std::initializer_list<const char*> formatos)
{
    for (const char* f : formatos) {
        const T v = T::fromString(texto, QLatin1String(f));
        if (v.isValid())
            return v;
    }
    return T();
}

// Falls back in steps: date with time, then date alone at midnight, then the given current moment.
// "05/03/2024" becomes 05/03/2024 00:00:00, and an empty text becomes now.
TDateTime momentoINI(const QString& texto, const QDateTime& agora)
{
    QDateTime m = lerComFormatos<QDateTime>(texto, {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"});
    if (!m.isValid()) {
        const QDate d = QDate::fromString(texto, kFormatoData);
        m = d.isValid() ? QDateTime(d, QTime(0, 0)) : agora;
    }
    return ToModelDate(m);
}

TDate dataINI(const QString& texto, const QDateTime& agora)
{
    const QDate d = QDate::fromString(texto, kFormatoData);
    return ToModelDate(d.isValid() ? d : agora.date());
}

TTime horaINI(const QString& texto, const QDateTime& agora)
{
    const QTime t = lerComFormatos<QTime>(texto, {"HH:mm:ss", "HH:mm"});
    // 30/12/1899 is day zero of the TDateTime scale, so the result holds a time of day with no
    // date part.
    return ToModelDate(QDateTime(QDate(1899, 12, 30), t.isValid() ? t : agora.time()));
}

// True means that the file is absent afterwards. It is false when the file exists but cannot be
// removed, for instance while another program holds it open.
bool removerSeExiste(const QString& arquivo) { return !QFileInfo::exists(arquivo) || QFile::remove(arquivo); }

bool gravarRequisicao(const QString& arquivo, const QStringList& linhas)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit, so the card program
    // does not meet a half-written request. A failed write makes commit return false.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(encodeWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return f.commit();
}

void avisar(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

} // namespace

ConfiguracaoTEFArquivo ConfiguracaoTEFArquivo::doPrograma()
{
    ConfiguracaoTEFArquivo c;
    // Each database is tested separately: without the local one the folder, command and wait keep
    // their defaults, and without the main one the CNPJ does.
    if (HasDm() && dm().dblocal.Connected()) {
        const PathSettings path(dm().dblocal);
        c.pasta = path.get(PathField::TEF_Disc_Dial_Pasta).trimmed();
        c.comando = path.get(PathField::TEF_Disc_Dial_Comando).trimmed();
        const int espera = path.get(PathField::TEF_Disc_Dial_Espera);
        // A wait of zero or less counts as not set and leaves the default.
        if (espera > 0)
            c.esperaSegundos = espera;
    }
    if (HasDm() && dm().dbdados.Connected())
        c.cnpj = SistemaSettings(dm().dbdados).get(SistemaField::cnpj);
    return c;
}

QString ConfiguracaoTEFArquivo::arquivoRequisicao() const
{
    return QDir(pasta).filePath(QStringLiteral("req/tef.txt"));
}

QString ConfiguracaoTEFArquivo::arquivoResposta() const { return QDir(pasta).filePath(QStringLiteral("resp/tef.txt")); }

// Document and network lines are left out when empty; the other lines are written even if their
// value is empty.
QStringList LinhasRequisicaoTEF(const QString& documento, const QString& rede, const QString& tipo_financiamento,
                                double valor, const QString& tipo_operacao, const QString& cnpj)
{
    QStringList l{QStringLiteral("[TEF]"), QStringLiteral("operacao=VENDA")};
    if (!documento.isEmpty())
        l << QStringLiteral("documento=") + documento;
    l << QStringLiteral("valor=") + FormataValor(valor);
    if (!rede.isEmpty())
        l << QStringLiteral("rede=") + rede;
    l << QStringLiteral("tipo_financiamento=") + tipo_financiamento << QStringLiteral("tipo_operacao=") + tipo_operacao
      << QStringLiteral("cnpj_do_usuario=") + SomenteNumeros(cnpj);
    return l;
}

bool TEFArquivo_Venda(const QString& documento, const QString& rede, const QString& tipo_financiamento, double valor,
                      const QString& tipo_operacao)
{
    return TEFArquivo_Venda(ConfiguracaoTEFArquivo::doPrograma(), documento, rede, tipo_financiamento, valor,
                            tipo_operacao);
}

bool TEFArquivo_Venda(const ConfiguracaoTEFArquivo& config, const QString& documento, const QString& rede,
                      const QString& tipo_financiamento, double valor, const QString& tipo_operacao)
{
    const QString requisicao = config.arquivoRequisicao();
    const QString resposta = config.arquivoResposta();
    // An answer left from an earlier sale must never count for this one.
    if (config.pasta.isEmpty() || !removerSeExiste(requisicao) || !removerSeExiste(resposta)
        || !gravarRequisicao(
            requisicao, LinhasRequisicaoTEF(documento, rede, tipo_financiamento, valor, tipo_operacao, config.cnpj))) {
        // One message covers a missing folder, an old file that cannot be removed and a request
        // that cannot be written. The checks stop at the first failure, so without a folder no
        // file is touched.
        GravaLogDiario(QStringLiteral("TEF ARQUIVO SEM ACESSO A PASTA ") + config.pasta);
        avisar(QStringLiteral("Não foi possível preparar a troca de arquivos do TEF !"));
        return false;
    }
    // With no command configured nothing is started, and the request waits for a program that
    // already watches the folder.
    if (!config.comando.isEmpty() && !IniciaComando(config.comando, config.pasta)) {
        GravaLogDiario(QStringLiteral("TEF ARQUIVO PROGRAMA NAO INICIADO"));
        avisar(QStringLiteral("Não foi possível iniciar o programa de TEF !"));
        return false;
    }
    // RespostaTEFCompleta is the test for a finished answer. It accepts refusals as well, so a
    // successful wait does not yet mean an approved sale.
    CardProgramWait espera(resposta, config.esperaSegundos, ModalDialogs::mainWindow(), RespostaTEFCompleta);
    if (!espera.esperar())
        return false;
    TRetorno_TEF r;
    TEFArquivo_LerResposta(config, r);
    // A refusal without these codes ends here. So does an answer file that could not be opened,
    // since the new record then stays empty.
    if (r.NSU.isEmpty() || r.Codigo_de_autorizacao.isEmpty())
        return false;
    // An approval of another amount or another document is not this sale's.
    if (qRound64(r.valor * 100) != qRound64(valor * 100) || (!r.documento.isEmpty() && r.documento != documento)) {
        // Amounts are compared in whole cents because a double is rarely exact: 19.99 * 100 gives
        // 1998.999..., which rounds to 1999 on both sides. The document is compared when the
        // answer carries one.
        GravaLogDiario(QStringLiteral("TEF ARQUIVO RESPOSTA DE OUTRA TRANSACAO NSU: ") + r.NSU
                       + QStringLiteral(" VALOR: ") + FormataValor(r.valor));
        avisar(QStringLiteral(
            "A resposta do programa de TEF é de outro valor ou documento: a transação não foi aceita !"));
        return false;
    }
    return true;
}

// Decides whether an operator message ends the sale. The entries are word stems, so "NEGAD"
// matches both NEGADA and NEGADO.
bool MensagemDeRecusaTEF(const QString& mensagem)
{
    // The words by which a card program ends a sale unapproved; any other
    // message ("AGUARDE PROCESSANDO", "INSIRA O CARTAO") is a step on the way.
    static const char* const kRecusas[] = {
        "NEGAD",    "RECUSAD",  "NAO APROVAD",  "NAO AUTORIZAD", "NAO EFETUAD",    "NAO REALIZAD",
        "CANCELAD", "ABORTAD",  "DESFEIT",      "INTERROMPID",   "TEMPO ESGOTADO", "EXPIRAD",
        "INVALID",  "BLOQUEAD", "INSUFICIENTE", "ERRO",          "FALHA",
    };
    // Accents and case are levelled first because the list is plain capitals: "Não autorizada"
    // becomes "NAO AUTORIZADA" and matches "NAO AUTORIZAD".
    const QString texto = RemoveAcentos(mensagem).toUpper();
    for (const char* r : kRecusas)
        if (texto.contains(QLatin1String(r)))
            return true;
    return false;
}

// Tells the wait whether to stop. An empty file, or one with neither an authorization code nor a
// refusal, counts as unfinished: "mensagem_ao_operador=AGUARDE" alone keeps the wait going.
bool RespostaTEFCompleta(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    const QHash<QString, QString> chaves = secaoTEF(decodeTextFile(bytes));
    return !chaves.value(QStringLiteral("codigo_de_autorizacao")).isEmpty()
           || MensagemDeRecusaTEF(chaves.value(QStringLiteral("mensagem_ao_operador")));
}

void TEFArquivo_LerResposta(TRetorno_TEF& retorno)
{
    TEFArquivo_LerResposta(ConfiguracaoTEFArquivo::doPrograma(), retorno);
}

// When the file cannot be opened the record is left as it was, so pass a new one if old values
// must not be taken for an answer.
void TEFArquivo_LerResposta(const ConfiguracaoTEFArquivo& config, TRetorno_TEF& retorno)
{
    QFile f(config.arquivoResposta());
    if (!f.open(QIODevice::ReadOnly))
        return;
    retorno = LerRetornoTEF(decodeTextFile(f.readAll()));
}

TRetorno_TEF LerRetornoTEF(const QString& texto)
{
    const QHash<QString, QString> chaves = secaoTEF(texto);
    // secaoTEF stores its keys in lower case, so "Qtde_Parcelas" must be looked up as
    // "qtde_parcelas". A key that is absent gives an empty text.
    auto valor = [&](const char* chave) { return chaves.value(QString::fromLatin1(chave).toLower()); };
    // The clock is read once so that the fallbacks for moment, date and time agree, even around
    // midnight.
    const QDateTime agora = Clock::now();
    TRetorno_TEF r;
    for (const auto& [chave, campo] : kAntes)
        r.*campo = valor(chave);
    r.valor = valorINI(valor("valor"));
    r.quando = momentoINI(valor("quando"), agora);
    r.data = dataINI(valor("data"), agora);
    r.hora = horaINI(valor("hora"), agora);
    for (const auto& [chave, campo] : kDepois)
        r.*campo = valor(chave);
    return r;
}

// Lists the record as key=value lines in the same order as it is read. There is no [TEF] header
// among them, so a caller must add one before LerRetornoTEF can read the text back.
QStringList TextoRetornoTEF(const TRetorno_TEF& r)
{
    QStringList l;
    auto linha = [&l](const char* chave, const QString& v) { l << QString::fromLatin1(chave) + u'=' + v; };
    for (const auto& [chave, campo] : kAntes)
        linha(chave, r.*campo);
    // The grouping dots are removed and the decimal comma stays: 1234.5 is written as "1234,50",
    // which valorINI reads back as the same amount.
    linha("valor", FormataNumero(r.valor, 2).remove(u'.'));
    linha("quando", FromModelDate(r.quando).toString(kFormatoMomento));
    linha("data", FromModelDate(r.data).toString(kFormatoData));
    linha("hora", FromModelDate(r.hora).toString(kFormatoHora));
    for (const auto& [chave, campo] : kDepois)
        linha(chave, r.*campo);
    return l;
}

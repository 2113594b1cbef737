/*
 * Runs the start-up checks of the till and opens or resumes the workstation's shift.
 * VerificacoesIniciais warns about the digital certificate, raises numbering counters that fell
 * behind their tables, fills a missing client flag and creates the weighing product when the
 * settings name none. AbrirTurno is called on its own and leaves the shift number in the terminal
 * state, which must be installed by then. A certificate that can't be read counts as an invalid
 * date and gives no expiry warning, while a database error in the later steps reaches the caller.
 */
#include "pos/VerificacoesIniciais.h"

#include "core/CertificateChecks.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Counters.h"
#include "core/DocumentChecks.h"
#include "core/ProcessMemory.h"
#include "core/QtModelDate.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/PinDoTokenA3.h"
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/Pkcs11Token.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

// An expired certificate is reported only when its validity is later than this day; an older date
// gives no text.
const QDate kLimiteAviso(2013, 1, 1);

// Gives an invalid date when the file can't be opened or LerPKCS12 fails, a wrong password
// included, so the caller needs no error path.
QDate validadePFX(const QString& arquivo, const QString& senha)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dados = file.readAll();
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    const QByteArray senhaBytes = senha.toUtf8();
    if (!qvfiscal::LerPKCS12(std::string_view(dados.constData(), static_cast<size_t>(dados.size())),
                             std::string_view(senhaBytes.constData(), static_cast<size_t>(senhaBytes.size())), &cert,
                             &key))
        return {};
    // X509_get0_notAfter returns a pointer into the certificate, so the date must be converted
    // before X509_free.
    const QDate validade = FromModelDate(qvfiscal::DataCertificadoLocal(X509_get0_notAfter(cert))).date();
    X509_free(cert);
    EVP_PKEY_free(key);
    return validade;
}

// The warning is on unless the shop switched it off: a new install warns.
bool AlertaCertificadoLigado(const PathSettings& path)
{
    return path.isEmpty(PathField::CERTIFICADO_Alerta_Expirar) || path.get(PathField::CERTIFICADO_Alerta_Expirar);
}

// An A3 token's certificate, read with its PIN (`confignf.senha` as
// stored). A PIN the token refused is not tried again here: the operator is
// told once, and the start goes on.
QDate validadeToken(const QString& uri, const QString& senhaGuardada)
{
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    try {
        EntrarNoTokenA3(uri, senhaGuardada, [&uri, &cert, &key](const QString& pin) {
            const QByteArray pinBytes = pin.toUtf8();
            qvfiscal::CarregarChaveDoToken(uri.toStdString(), std::string_view(pinBytes.constData(), pinBytes.size()),
                                           &cert, &key);
        });
    } catch (const qvfiscal::EQvPINRecusado& e) {
        // Only a refused PIN is told to the operator; other token failures end below as an invalid
        // date, without a message.
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(e.what()), 0);
        return {};
    } catch (const std::exception&) {
        return {};
    }
    const QDate validade = FromModelDate(qvfiscal::DataCertificadoLocal(X509_get0_notAfter(cert))).date();
    X509_free(cert);
    EVP_PKEY_free(key);
    return validade;
}

// The checks go from cheap to costly: the switch and an empty `serie` are settled before a file is
// opened or a token asks for its PIN.
void avisarCertificado()
{
    try {
        if (!AlertaCertificadoLigado(PathSettings(dm().dblocal)))
            return;
        if (ConfignfSettings(dm().dbdados).get(ConfignfField::serie).isEmpty())
            return;
        const QDate validade = ValidadeCertificadoConfigurado();
        // Needed before the text is built: QDate::daysTo gives 0 for an invalid date, which would
        // read as "expira hoje".
        if (!validade.isValid())
            return;
        const QString aviso = AvisoValidadeCertificado(validade, Clock::today());
        if (aviso.isEmpty())
            return;
        currentSound().beep();
        MostraAlerta(aviso, 0);
    } catch (const std::exception&) {
        // The certificate never stops the start: the operator sees it fail when signing.
    }
}

// Counters only move up: with a highest cupom.numero of 120, a counter at 118 becomes 120 and one
// at 125 stays. The names are joined into the SQL as text, since identifiers can't be bound; they
// must come from this fixed table.
void repararContadores(Database& banco)
{
    static const std::pair<const char*, const char*> kPares[] = {
        {"cliente.codigo", "CLIENTES_Seq_Codigo"},  {"produtos.codigo", "PRODUTOS_Seq_Codigo_Barras"},
        {"pdv.numero", "TURNO_Seq_Numero"},         {"cupom.numero", "CUPOM_Seq_Numero"},
        {"compra.numero", "COMPRA_Seq_Numero"},     {"cp.numero", "CP_Seq_Numero"},
        {"ficha.lote_nr", "LOTE_FICHA_Seq_Numero"}, {"pre.numero", "PRE_Seq_Numero"},
    };
    for (const auto& [origem, contador] : kPares) {
        const QStringList partes = QString::fromLatin1(origem).split(QLatin1Char('.'));
        const QVariant maximo =
            banco.SelectValue(QStringLiteral("select max(%1) %1 from %2;").arg(partes[1], partes[0]));
        // An empty table counts as 1, so a null or zero counter is set to 1.
        const qint64 m = maximo.isNull() ? 1 : maximo.toLongLong();
        const QVariant atual =
            banco.SelectValue(QStringLiteral("select %1 from sistema;").arg(QLatin1String(contador)));
        if (!atual.isNull() && m <= atual.toLongLong())
            continue;
        // One transaction per counter, so a failure further on keeps those already raised.
        Transaction tx(banco);
        banco.Exec(QStringLiteral("update sistema set %1=%2;").arg(QLatin1String(contador)).arg(m));
        tx.commit();
    }
}

} // namespace

int CriarProdutoPesagem(Database& banco)
{
    const int c = ProximoCodigoBarras();
    // Year, day and milliseconds, the last without leading zeros. Only the last five characters
    // are used: day 07 of 2025 at 123 ms gives "2507123", hence "07123".
    const QString agora = Clock::now().toString(QStringLiteral("yyddz"));
    QString barra = QStringLiteral("50") + agora.right(5).rightJustified(5, QLatin1Char('0'))
                    + QString::number(c).rightJustified(5, QLatin1Char('0')).right(5);
    // "50", five digits of time and the last five of the code make twelve; the check digit
    // completes the EAN-13. Code 1234 with "07123" gives "500712301234" before it.
    barra += DigitoEAN13(barra);
    Transaction tx(banco);
    banco.Exec(
        QStringLiteral("insert into produtos(codigo,ref,descricao,un,barra,custo,venda,qtde) values(?,?,?,?,?,0,1,0)"),
        {c, QStringLiteral("M_") + QString::number(c).rightJustified(6, QLatin1Char('0')),
         QStringLiteral("PESAGEM DIVERSAS"), QStringLiteral("UN"), barra});
    // Committed together with the product: were the setting lost, the next start would find it
    // empty and insert another one.
    ConfignfSettings(banco).set(ConfignfField::codigo_diversos_na_balanca, c);
    tx.commit();
    LiberaMemoria();
    return c;
}

// Empty text means nothing to warn about. On 10/03 a validity of 09/04 is 30 days away and warns;
// 10/04 is 31 and doesn't. `validade` must be a valid date.
QString AvisoValidadeCertificado(const QDate& validade, const QDate& hoje)
{
    const qint64 d = hoje.daysTo(validade);
    const QString data = validade.toString(QStringLiteral("dd/MM/yyyy"));
    if (d == 0)
        return QStringLiteral("O certificado digital expira hoje (%1).").arg(data);
    if (d > 0 && d <= 30)
        return QStringLiteral("O certificado digital expira em %1 dias (%2).").arg(d).arg(data);
    if (d < 0 && validade > kLimiteAviso)
        return QString::fromUtf8("O certificado digital está expirado (%1).").arg(data);
    return {};
}

// The form of `serie` picks the source: a PKCS#11 URI is read from the token, an existing file as
// PKCS#12, and anything else is looked up as a serial. The token path gets the password as stored,
// the file path gets it revealed.
QDate ValidadeCertificadoConfigurado()
{
    ConfignfSettings confignf(dm().dbdados);
    const QString serie = confignf.get(ConfignfField::serie);
    if (qvfiscal::EhURIPKCS11(serie.trimmed().toStdString()))
        return validadeToken(serie.trimmed(), confignf.get(ConfignfField::senha));
    if (QFileInfo(serie).isFile())
        return validadePFX(serie, SecretStore::reveal(confignf.get(ConfignfField::senha)));
    return ValidadeCertificado(serie).date();
}

void VerificacoesIniciais()
{
    avisarCertificado();
    Database& banco = dm().dbdados;
    repararContadores(banco);
    {
        Transaction tx(banco);
        // In SQL a null `fornecedor` doesn't satisfy `<>true`, so those rows keep their null.
        banco.Exec(QStringLiteral("update cliente set cliente=true where cliente is null and fornecedor<>true;"));
        tx.commit();
    }
    // Creating the product draws a new code, so it comes after the counters were raised; once the
    // setting is filled, later starts skip it.
    if (ConfignfSettings(banco).isEmpty(ConfignfField::codigo_diversos_na_balanca))
        CriarProdutoPesagem(banco);
}

// Fiscal and non-fiscal modes have separate shifts on one computer: "CAIXA1" gives "CAIXA1_FS" or
// "CAIXA1_NF". Switching mode therefore doesn't resume the other mode's shift.
QString ChaveTurno()
{
    const bool fiscal = PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) == 0;
    return NomeDoComputador() + (fiscal ? QStringLiteral("_FS") : QStringLiteral("_NF"));
}

void AbrirTurno()
{
    Database& banco = dm().dbdados;
    const QString chave = ChaveTurno();
    const RowSet abertos = banco.Select(
        QStringLiteral("select numero from pdv where nome_do_computador=? and turno_fechado<>true order by numero"),
        {chave});
    // With several shifts open under the same key, the highest number is resumed.
    QVariant numero = abertos.rows.empty() ? QVariant() : abertos.rows.back()[0];
    DataSet& tblpdv = dm().Tabela(QStringLiteral("tblpdv"), banco, QStringLiteral("pdv"));
    if (numero.isNull()) {
        const double movimento = ProximoMovimento();
        const int turno = ProximoTurno();
        const QTime agora = Clock::now().time();
        // Rebuilt without milliseconds, so the opening time is stored in whole seconds.
        const QTime hora(agora.hour(), agora.minute(), agora.second());
        {
            Transaction tx(banco);
            banco.Exec(
                QStringLiteral("insert into pdv (numero,nome_do_computador,data_abertura,hora_abertura,codigo_func,"
                               "movimento) values(?,?,?,?,?,?)"),
                {turno, chave, Clock::today(), hora, terminal().login.Usuario_principal_codigo, movimento});
            tx.commit();
        }
        numero = turno;
        currentSound().beep();
        // A sale left on the screen by the shift before goes on in this one:
        // said, not carried over silently.
        if (dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() > 0)
            MostraAlerta2(QString::fromUtf8("Um turno foi aberto para operação !"),
                          QString::fromUtf8("A venda que estava na tela continua em andamento neste turno."),
                          std::nullopt, 0);
        else
            MostraAlerta(QString::fromUtf8("Um turno foi aberto para operação !"), 0);
    }
    // An already open dataset is reread so that Locate can find a shift inserted just now by a
    // separate statement.
    if (tblpdv.Active())
        tblpdv.Refresh();
    else
        tblpdv.Open();
    tblpdv.Locate(QStringLiteral("numero"), numero);
    terminal().Terminal_numero_do_turno = numero.toInt();
}

/*
 * Classifies PIX keys, translates status words, reports an unavailable provider and writes the
 * text of a dynamic QR code. The QR text is a chain of fields made by campo, some nested inside
 * others, and CRC16BRCode closes it with a checksum over all that precedes. The status tables
 * serve both directions for charges and only reading for refunds.
 */
#include "platform/pix/PixProvider.h"

#include "platform/validator/DocumentValidator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <utility>

namespace qvpix {

namespace {

// The length must match exactly and onlyDigits must leave the number unchanged, so a letter that
// survives removeChars rejects the text before the check digits are tested.
bool documentoValido(qvvalidator::DocumentKind tipo, const QString& texto, int digitos)
{
    const std::string numero = qvvalidator::removeChars(texto.toStdString());
    return static_cast<int>(numero.size()) == digitos && qvvalidator::onlyDigits(numero) == numero
           && qvvalidator::isValid(tipo, numero);
}

// Upper-case ASCII letters, digits and blanks, at most `maximo` characters:
// what every reader of the QR takes.
QString textoSimples(const QString& texto, int maximo)
{
    // Decomposition splits an accented letter into its base and a combining mark, and the ASCII
    // test then drops the mark: "São João" becomes "SAO JOAO".
    QString s = texto.normalized(QString::NormalizationForm_D);
    QString out;
    for (const QChar c : s) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u' '))
            out += c.toUpper();
    }
    return out.simplified().left(maximo);
}

// A field is its identifier, the value's length in two figures and the value: "53" with "986"
// gives "5303986". The width pads but does not cut, so a value must stay within 99 characters.
QString campo(const char* id, const QString& valor)
{
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QChar(u'0')) + valor;
}

// Bitwise CRC, high bit first, with no final inversion; the ASCII text "123456789" gives 29B1h.
// The cast to unsigned char stops a byte above 7Fh from extending its sign into the high half.
quint16 crc16(const QByteArray& dados)
{
    quint16 crc = 0xFFFF;
    for (const char b : dados) {
        crc ^= static_cast<quint16>(static_cast<unsigned char>(b)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

// The API's words of the states; anything else is the first state (NENHUM).
const std::pair<const char*, StatusCobranca> kStatusCobranca[] = {
    {"", StatusCobranca::stcNENHUM},
    {"ATIVA", StatusCobranca::stcATIVA},
    {"CONCLUIDA", StatusCobranca::stcCONCLUIDA},
    {"REMOVIDA_PELO_USUARIO_RECEBEDOR", StatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR},
    {"REMOVIDA_PELO_PSP", StatusCobranca::stcREMOVIDA_PELO_PSP},
};
const std::pair<const char*, StatusDevolucao> kStatusDevolucao[] = {
    {"", StatusDevolucao::stdNENHUM},
    {"EM_PROCESSAMENTO", StatusDevolucao::stdEM_PROCESSAMENTO},
    {"DEVOLVIDO", StatusDevolucao::stdDEVOLVIDO},
    {"NAO_REALIZADO", StatusDevolucao::stdNAO_REALIZADO},
};

// Blanks around the word and its case are ignored, so " ativa" finds ATIVA. The first entry is the
// answer for an unknown word, so it must stay the NENHUM one.
template <class E, std::size_t N> E deTexto(const QString& texto, const std::pair<const char*, E> (&tabela)[N])
{
    const QString t = texto.trimmed().toUpper();
    for (const auto& [palavra, estado] : tabela)
        if (t == QLatin1String(palavra))
            return estado;
    return tabela[0].second;
}

} // namespace

TipoChave DetectarTipoChave(const QString& chave)
{
    const QString t = chave.trimmed();
    if (t.isEmpty())
        return TipoChave::tchNenhuma;
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // A plus sign and 11 to 14 digits, the first not zero: "+5511987654321" has 13. Without the
    // plus, a number can only match as a document.
    static const QRegularExpression celular(QStringLiteral("^\\+[1-9][0-9]{10,13}$"));
    static const QRegularExpression aleatoria(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (email.match(t).hasMatch())
        return TipoChave::tchEmail;
    if (celular.match(t).hasMatch())
        return TipoChave::tchCelular;
    if (aleatoria.match(t).hasMatch())
        return TipoChave::tchAleatoria;
    if (documentoValido(qvvalidator::DocumentKind::Cpf, t, 11))
        return TipoChave::tchCPF;
    if (documentoValido(qvvalidator::DocumentKind::Cnpj, t, 14))
        return TipoChave::tchCNPJ;
    return TipoChave::tchNenhuma;
}

QString NomeTipoChave(TipoChave tipo)
{
    // Indexed by the enum's value, so the names must keep the order of TipoChave.
    static const char* const nomes[] = {"tchNenhuma", "tchEmail", "tchCPF", "tchCNPJ", "tchCelular", "tchAleatoria"};
    return QString::fromLatin1(nomes[static_cast<int>(tipo)]);
}

StatusCobranca StatusCobrancaDeTexto(const QString& texto) { return deTexto(texto, kStatusCobranca); }

QString TextoStatusCobranca(StatusCobranca status)
{
    // NENHUM matches the first entry and gives an empty text.
    for (const auto& [t, s] : kStatusCobranca)
        if (s == status)
            return QString::fromLatin1(t);
    return {};
}

StatusDevolucao StatusDevolucaoDeTexto(const QString& texto) { return deTexto(texto, kStatusDevolucao); }

ProvedorIndisponivel::ProvedorIndisponivel(QString nome) : nome_(std::move(nome)) {}

// Returns false so that an operation can hand its result straight on, leaving the output argument
// untouched. The status stays 0 after Clear, as no HTTP exchange took place.
bool ProvedorIndisponivel::falha()
{
    problema_.Clear();
    problema_.title = QString::fromUtf8("PSP não disponível");
    problema_.detail = QString::fromUtf8("O PSP %1 não está disponível nesta instalação").arg(nome_);
    QJsonObject o{{QStringLiteral("title"), problema_.title}, {QStringLiteral("detail"), problema_.detail}};
    problema_.json = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return false;
}

QString GerarQRCodeDinamico(const QString& location, const Recebedor& recebedor)
{
    QString url = location.trimmed();
    // The location goes into the field without its scheme, whichever of the two it has and in
    // either case.
    for (const char* esquema : {"https://", "http://"})
        if (url.startsWith(QLatin1String(esquema), Qt::CaseInsensitive))
            url = url.mid(static_cast<int>(qstrlen(esquema)));
    // The fixed identifier takes 18 characters with its header and the location's header 4, so a
    // location of up to 77 keeps field 26 within 99.
    const QString conta = campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("25", url);
    QString texto = campo("00", QStringLiteral("01")) + campo("01", QStringLiteral("12")) + campo("26", conta)
                    + campo("52", QStringLiteral("0000")) + campo("53", QStringLiteral("986"))
                    + campo("58", QStringLiteral("BR")) + campo("59", textoSimples(recebedor.nome, 25))
                    + campo("60", textoSimples(recebedor.cidade, 15));
    // Only digits are kept, so "01310-100" gives "610801310100"; with no digits the optional field
    // is left out.
    if (const QString cep = QString(recebedor.cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))); !cep.isEmpty())
        texto += campo("61", cep.left(8));
    // The nested reference yields "62070503***". The checksum's own identifier and length, "6304",
    // must be added before the CRC is taken, because it covers them too.
    texto += campo("62", campo("05", QStringLiteral("***"))) + QStringLiteral("6304");
    return texto + CRC16BRCode(texto);
}

QString CRC16BRCode(const QString& textoAte6304)
{
    // Padding with zeros keeps the four figures that "6304" announces: 1A2h is written "01A2".
    return QStringLiteral("%1").arg(crc16(textoAte6304.toUtf8()), 4, 16, QChar(u'0')).toUpper();
}

} // namespace qvpix

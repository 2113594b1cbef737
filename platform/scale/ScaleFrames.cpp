#include "platform/scale/ScaleFrames.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr char kEOT = 0x04;
constexpr char kENQ = 0x05;
constexpr char kLF = 0x0A;
constexpr char kCR = 0x0D;

// The ends of a frame that starts with STX.
const QByteArray kFimETXouCR = QByteArrayLiteral("\x03\x0D");

// Text frames (Urano, Magellan) longer than this without their end are noise.
constexpr qsizetype kMaxTexto = 128;

bool SoFiguras(const QByteArray& t)
{
    if (t.isEmpty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Figures with `decimais` implied decimals.
std::optional<double> Figuras(const QByteArray& t, int decimais)
{
    if (!SoFiguras(t))
        return std::nullopt;
    return t.toLongLong() / std::pow(10.0, decimais);
}

// The end (index of the terminator) of the frame that starts at the first
// STX of `recebido`, once whatever comes before that STX is dropped; a new
// STX before the end means the frame was cut and the scale started over.
// Nothing while the frame is still arriving; a frame with no end within
// `maximo` bytes after its STX is dropped.
std::optional<qsizetype> FimDoQuadro(QByteArray& recebido, const QByteArray& fins, qsizetype maximo)
{
    for (;;) {
        const qsizetype inicio = recebido.indexOf(kSTX);
        if (inicio < 0) {
            recebido.clear();
            return std::nullopt;
        }
        recebido.remove(0, inicio);
        bool recomecou = false;
        for (qsizetype i = 1; i < recebido.size() && i <= maximo; ++i) {
            if (recebido[i] == kSTX) {
                recebido.remove(0, i);
                recomecou = true;
                break;
            }
            if (fins.contains(recebido[i]))
                return i;
        }
        if (recomecou)
            continue;
        if (recebido.size() <= maximo)
            return std::nullopt;
        recebido.remove(0, 1);
    }
}

// The weight field of the common protocol: five or six figures in grams, or
// a status whose first letter tells it (the rest letters too).
std::optional<double> CampoComum(const QByteArray& campo, bool errosToledo)
{
    if ((campo.size() == 5 || campo.size() == 6) && SoFiguras(campo))
        return Figuras(campo, 3);
    if (campo.isEmpty() || campo.size() > 6)
        return std::nullopt;
    for (char c : campo)
        if (c < 'A' || c > 'Z')
            return std::nullopt;
    switch (campo.front()) {
    case 'I': return PesoBalanca::Instavel;
    case 'N': return PesoBalanca::Negativo;
    case 'S': return PesoBalanca::Sobrecarga;
    case 'C': // zero-capture error
    case 'E': // calibration error
        if (errosToledo)
            return PesoBalanca::Invalido;
        break;
    default: break;
    }
    return std::nullopt;
}

// The checkout scales' common protocol: ENQ asks for the weight, the scale
// answers STX, the field and ETX (CR in its place on some Filizola scales).
class EnquiryCodec final : public ScaleFrameCodec {
public:
    QByteArray pedido() const override { return QByteArray(1, kENQ); }

    std::optional<LeituraBalanca> extrair(QByteArray& recebido) const override
    {
        while (const std::optional<qsizetype> fim = FimDoQuadro(recebido, kFimETXouCR, 7)) {
            const QByteArray resposta = recebido.left(*fim + 1);
            recebido.remove(0, *fim + 1);
            if (const std::optional<double> peso = CampoComum(resposta.mid(1, *fim - 1), false))
                return LeituraBalanca{*peso, resposta};
        }
        return std::nullopt;
    }
};

// Toledo's checkout scales and indicators, asked with ENQ (indicators in
// continuous output need no asking), recognised by the shape of the frame:
// - STX, field, ETX: the common protocol, with "C" (zero capture) and "E"
//   (calibration) errors besides;
// - STX … CR at 16 (P03): status words SWA SWB SWC, net and tare weights of
//   six figures, CR and a checksum;
// - STX … CR at 21: six figures at 2, two decimals when bit 3 of the status
//   at 8 is set, else three;
// - STX … CR elsewhere: "S+" and eight characters of weight, "S-" negative,
//   "D+"/"D-" unstable;
// - STX "02" … ETX at 60: six figures at 6, three decimals.
class ToledoCodec final : public ScaleFrameCodec {
public:
    QByteArray pedido() const override { return QByteArray(1, kENQ); }

    std::optional<LeituraBalanca> extrair(QByteArray& recebido) const override
    {
        while (const std::optional<qsizetype> fim = FimDoQuadro(recebido, kFimETXouCR, 60)) {
            const qsizetype f = *fim;
            qsizetype usados = f + 1;
            std::optional<double> peso;
            if (recebido[f] == kCR && f == 16) {
                // The checksum may follow; a frame sent without one is
                // followed by the next frame's STX.
                if (recebido.size() < 18)
                    return std::nullopt;
                const QByteArray quadro = recebido.left(17);
                if (recebido[17] == ChecksumP03(quadro)) {
                    usados = 18;
                    peso = P03(quadro);
                } else if (recebido[17] == kSTX) {
                    peso = P03(quadro);
                } else {
                    usados = 18; // a checksum that does not match
                }
            } else if (recebido[f] == kCR && f == 21) {
                const bool duasCasas = (static_cast<quint8>(recebido[8]) & 0x08) != 0;
                peso = Figuras(recebido.mid(2, 6), duasCasas ? 2 : 3);
            } else if (recebido[f] == kCR) {
                peso = ProtocoloC(recebido.mid(1, f - 1));
            } else if (f == 60 && recebido.mid(1, 2) == "02") {
                peso = Figuras(recebido.mid(6, 6), 3);
            } else {
                peso = CampoComum(recebido.mid(1, f - 1), true);
            }
            const QByteArray resposta = recebido.left(usados);
            recebido.remove(0, usados);
            if (peso)
                return LeituraBalanca{*peso, resposta};
        }
        return std::nullopt;
    }

    // The sum of the bytes' seven low bits, STX to CR, negated.
    static char ChecksumP03(const QByteArray& quadro)
    {
        int soma = 0;
        for (char c : quadro)
            soma += static_cast<quint8>(c) & 0x7F;
        return static_cast<char>(-soma & 0x7F);
    }

private:
    static std::optional<double> P03(const QByteArray& q)
    {
        const auto swa = static_cast<quint8>(q[1]);
        const auto swb = static_cast<quint8>(q[2]);
        if ((swb & 0x04) != 0)
            return PesoBalanca::Sobrecarga;
        if ((swb & 0x08) != 0)
            return PesoBalanca::Instavel;
        if ((swb & 0x02) != 0)
            return PesoBalanca::Negativo;
        if ((swb & 0x10) == 0)
            return PesoBalanca::Invalido; // pounds: no weight to sell by
        const int codigo = swa & 0x07; // the decimal point's place
        return Figuras(q.mid(4, 6), codigo > 2 ? codigo - 2 : 0);
    }

    static std::optional<double> ProtocoloC(const QByteArray& texto)
    {
        if (texto.contains("D+") || texto.contains("D-"))
            return PesoBalanca::Instavel;
        if (texto.contains("S-"))
            return PesoBalanca::Negativo;
        const qsizetype s = texto.indexOf("S+");
        if (s < 0)
            return std::nullopt;
        const QByteArray valor = texto.mid(s + 2, 8).trimmed();
        if (SoFiguras(valor))
            return Figuras(valor, 3);
        static const QRegularExpression decimal(QStringLiteral("^\\d+[.,]\\d+$"));
        if (!decimal.match(QLatin1String(valor)).hasMatch())
            return std::nullopt;
        return QByteArray(valor).replace(',', '.').toDouble();
    }
};

// The frames of Urano, Urano POP and UDC scales: text with a label,
// "PESO: 1,250 kg" or "PESO L: 1,250 kg" (between STX and ETX on some,
// ended by CR or LF on others). An "I" anywhere is unstable, an "N"
// negative; "TARA:" is the tare on display, no weight. The US and POP
// scales are asked with ENQ; a UDC answers EOT, which the US scales do not:
// the Urano model asks EOT once when switched on and, answered, polls with it.
class UranoCodec final : public ScaleFrameCodec {
public:
    explicit UranoCodec(bool distinguirUDC) : distinguirUDC_(distinguirUDC) {}

    QByteArray pedido() const override { return QByteArray(1, udc_ ? kEOT : kENQ); }
    QByteArray sonda() const override { return distinguirUDC_ ? QByteArray(1, kEOT) : QByteArray(); }
    void sondaRespondida() override { udc_ = true; }

    std::optional<LeituraBalanca> extrair(QByteArray& recebido) const override
    {
        for (;;) {
            qsizetype fim = -1;
            for (qsizetype i = 0; i < recebido.size() && fim < 0; ++i)
                if (recebido[i] == kETX || recebido[i] == kCR || recebido[i] == kLF)
                    fim = i;
            if (fim < 0) {
                if (recebido.size() > kMaxTexto)
                    recebido.clear();
                return std::nullopt;
            }
            const QByteArray resposta = recebido.left(fim + 1);
            recebido.remove(0, fim + 1);
            QByteArray texto = resposta.left(fim);
            if (const qsizetype stx = texto.lastIndexOf(kSTX); stx >= 0)
                texto = texto.mid(stx + 1);
            if (const std::optional<double> peso = ler(texto))
                return LeituraBalanca{*peso, resposta};
        }
    }

private:
    static std::optional<double> ler(const QByteArray& texto)
    {
        if (texto.contains("TARA:"))
            return std::nullopt;
        const qsizetype rotulo = texto.indexOf("PESO");
        if (rotulo < 0)
            return std::nullopt;
        QByteArray resto = texto.mid(rotulo + 4);
        if (resto.startsWith(" L"))
            resto = resto.mid(2);
        if (!resto.startsWith(':'))
            return std::nullopt;
        if (texto.contains('I'))
            return PesoBalanca::Instavel;
        if (texto.contains('N'))
            return PesoBalanca::Negativo;
        resto = resto.mid(1);
        if (const qsizetype kg = resto.indexOf("kg"); kg >= 0)
            resto = resto.left(kg);
        const QByteArray valor = resto.trimmed();
        if (valor.startsWith('-'))
            return PesoBalanca::Negativo;
        static const QRegularExpression numero(QStringLiteral("^(\\d+)(,(\\d+))?$"));
        const QRegularExpressionMatch m = numero.match(QLatin1String(valor));
        if (!m.hasMatch())
            return std::nullopt;
        return (m.captured(1) + u'.' + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3))).toDouble();
    }

    bool distinguirUDC_;
    bool udc_ = false;
};

// Datalogic Magellan scanner-scales on one cable: "S11" and CR ask for the
// weight, "S11", the figures and CR answer it — four figures in hundredths
// of a kilogram, five in thousandths. Other frames on the line are scans.
class MagellanCodec final : public ScaleFrameCodec {
public:
    QByteArray pedido() const override { return QByteArrayLiteral("S11\r"); }

    std::optional<LeituraBalanca> extrair(QByteArray& recebido) const override
    {
        for (;;) {
            const qsizetype fim = recebido.indexOf(kCR);
            if (fim < 0) {
                if (recebido.size() > kMaxTexto)
                    recebido.clear();
                return std::nullopt;
            }
            const QByteArray resposta = recebido.left(fim + 1);
            recebido.remove(0, fim + 1);
            const QByteArray texto = resposta.left(fim).trimmed();
            if (!texto.startsWith("S11"))
                continue;
            const QByteArray figuras = texto.mid(3);
            if (figuras.size() == 4 || figuras.size() == 5)
                if (const std::optional<double> peso = Figuras(figuras, figuras.size() == 4 ? 2 : 3))
                    return LeituraBalanca{*peso, resposta};
        }
    }
};

} // namespace

std::unique_ptr<ScaleFrameCodec> CodecDaBalanca(ModeloBalanca modelo)
{
    switch (modelo) {
    // The generic model is any scale that speaks the common protocol.
    case ModeloBalanca::balFilizola:
    case ModeloBalanca::balGenerica: return std::make_unique<EnquiryCodec>();
    // No public text gives the 2090's and 2180's frames: Toledo's shapes.
    case ModeloBalanca::balToledo:
    case ModeloBalanca::balToledo2090:
    case ModeloBalanca::balToledo2180: return std::make_unique<ToledoCodec>();
    case ModeloBalanca::balUrano: return std::make_unique<UranoCodec>(true);
    case ModeloBalanca::balUranoPOP: return std::make_unique<UranoCodec>(false);
    case ModeloBalanca::balMagellan: return std::make_unique<MagellanCodec>();
    // The other models' frames are not published.
    default: return nullptr;
    }
}

#include "platform/scale/ScaleFrames.h"

namespace {

constexpr char kENQ = 0x05;
constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;

// The checkout scales' common protocol: the enquiry byte ENQ asks for the
// weight, the scale answers STX, five characters and ETX. The five
// characters are the weight in grams ("01250" is 1,250 kg) or, repeated
// five times, a status: "I" unstable, "N" negative, "S" overload.
class EnquiryCodec final : public ScaleFrameCodec {
public:
    QByteArray pedido() const override { return QByteArray(1, kENQ); }

    std::optional<LeituraBalanca> extrair(QByteArray& recebido) const override
    {
        for (;;) {
            const qsizetype inicio = recebido.indexOf(kSTX);
            if (inicio < 0) {
                recebido.clear(); // nothing here starts an answer
                return std::nullopt;
            }
            recebido.remove(0, inicio);
            // A new STX before the end means the first answer was cut: the
            // scale starts over from there.
            qsizetype fim = -1;
            for (qsizetype i = 1; i < recebido.size() && i <= kCampo + 1; ++i) {
                if (recebido[i] == kSTX) {
                    fim = i;
                    break;
                }
                if (recebido[i] == kETX) {
                    fim = i;
                    break;
                }
            }
            if (fim < 0) {
                if (recebido.size() <= kCampo + 1)
                    return std::nullopt; // still arriving
                recebido.remove(0, 1); // no end where it should be: not an answer
                continue;
            }
            if (recebido[fim] == kSTX) {
                recebido.remove(0, fim);
                continue;
            }
            const QByteArray resposta = recebido.left(fim + 1);
            recebido.remove(0, fim + 1);
            if (const std::optional<double> peso = ler(resposta.mid(1, fim - 1)))
                return LeituraBalanca{*peso, resposta};
            // A broken answer is dropped; a later one may still read.
        }
    }

private:
    static constexpr qsizetype kCampo = 5;

    static std::optional<double> ler(const QByteArray& campo)
    {
        if (campo.size() != kCampo)
            return std::nullopt;
        const struct {
            char letra;
            double peso;
        } estados[] = {{'I', PesoBalanca::Instavel}, {'N', PesoBalanca::Negativo}, {'S', PesoBalanca::Sobrecarga}};
        for (const auto& e : estados)
            if (campo == QByteArray(kCampo, e.letra))
                return e.peso;
        int gramas = 0;
        for (char c : campo) {
            if (c < '0' || c > '9')
                return std::nullopt;
            gramas = gramas * 10 + (c - '0');
        }
        return gramas / 1000.0;
    }
};

} // namespace

std::unique_ptr<ScaleFrameCodec> CodecDaBalanca(ModeloBalanca modelo)
{
    switch (modelo) {
    // Filizola's and Toledo's checkout scales speak the common protocol; the
    // generic model is any scale that speaks it.
    case ModeloBalanca::balFilizola:
    case ModeloBalanca::balToledo:
    case ModeloBalanca::balGenerica: return std::make_unique<EnquiryCodec>();
    // The other models' frames are not known here.
    default: return nullptr;
    }
}

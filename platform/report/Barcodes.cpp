#include "platform/report/Barcodes.h"

#include <zint.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace qvreport {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

Symbol encode(int type, const QByteArray& data, int inputMode = DATA_MODE)
{
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        throw std::runtime_error("Código de barras: sem memória");
    symbol->symbology = type;
    symbol->input_mode = inputMode;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR)
        throw std::runtime_error(std::string("Código de barras inválido: ") + symbol->errtxt);
    return symbol;
}

bool moduleSet(const zint_symbol& s, int row, int col) { return (s.encoded_data[row][col >> 3] >> (col & 7)) & 1; }

// The symbol's modules as an image; `rows` of 1 takes the first row only
// (linear codes repeat it), `quiet` modules of white around.
QImage modules(const zint_symbol& s, int rows, int quiet)
{
    QImage image(s.width + 2 * quiet, rows + 2 * quiet, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < s.width; ++c)
            if (moduleSet(s, r, c))
                image.setPixel(c + quiet, r + quiet, 1);
    return image;
}

} // namespace

QImage code128(const QString& text)
{
    const Symbol s = encode(BARCODE_CODE128, text.toLatin1());
    return modules(*s, 1, 0);
}

QImage ean(const QString& digits)
{
    // Eight figures are an EAN-8 with its check digit: zint reads them as a
    // short EAN-13 unless told the last one is the check digit.
    const Symbol s = encode(digits.size() == 8 ? BARCODE_EANX_CHK : BARCODE_EANX, digits.toLatin1());
    return modules(*s, 1, 0);
}

QImage qrCode(const QString& text)
{
    const Symbol s = encode(BARCODE_QRCODE, text.toUtf8());
    return modules(*s, s->rows, 1);
}

QImage qrCode(const QByteArray& bytes, int quiet)
{
    const Symbol s = encode(BARCODE_QRCODE, bytes);
    return modules(*s, s->rows, quiet);
}

} // namespace qvreport

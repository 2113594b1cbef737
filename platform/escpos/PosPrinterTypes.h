#pragma once
// Models, code pages and QR settings of the receipt-printer driver.
#include <QString>

namespace qvescpos {

// The driver's own list of models (its first value is plain text). Every
// model but plain text speaks ESC/POS here: the dialects of the other
// makers share the Epson commands until they are known.
enum class Modelo {
    Texto,
    EscPosBematech,
    EscPosDaruma,
    EscPosDiebold,
    EscPosElginVox,
    EscPosEpson,
    EscPosEpsonP2,
    Custom,
    EscPosStar,
    EscPosZJiang,
    EscPosGPrinter,
};

// The code page of the text bytes. Nenhuma sends no code-page command and
// writes plain ASCII, accents folded ("AÇÃO nº" as "ACAO no"), which every
// printer prints right whatever page it is in.
enum class PaginaCodigo { Nenhuma, Pc437, Pc850, Pc852, Pc860, Utf8, Pc1252 };

struct ConfigQRCode {
    int Tipo = 2; // QR model 1 or 2
    int LarguraModulo = 4; // dots per module, 1 to 16
    int ErrorLevel = 0; // 0 (L) to 3 (H)
};

// Name of the iconv code page of a single-byte page ("CP437"); empty for
// Utf8 (Nenhuma: CP1252, the page of text written without a page).
QString NomeIconv(PaginaCodigo pagina);

} // namespace qvescpos

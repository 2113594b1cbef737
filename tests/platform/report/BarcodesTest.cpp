// Module images of the codes: sizes that show subset C, EAN lengths, the QR
// quiet zone, and refusals of bad input.
#include "platform/report/Barcodes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace qvreport;

TEST(Barcodes, DigitRunsUseSubsetCAndEanLengthsHaveTheirWidths)
{
    // Subset C: start, 22 digit pairs, check, stop = 25 symbols of 11 modules + 2.
    EXPECT_EQ(code128(QStringLiteral("43201212345678000195650010000000011000000019")).width(), 25 * 11 + 2);
    EXPECT_EQ(code128(QStringLiteral("435012345678000195000000000001234567")).width(), 21 * 11 + 2);
    EXPECT_EQ(ean(QStringLiteral("789100000001")).width(), 95); // EAN-13, check digit computed
    EXPECT_EQ(ean(QStringLiteral("7891000")).width(), 67); // EAN-8
    EXPECT_EQ(ean(QStringLiteral("12345670")).width(), 67); // EAN-8 with its check digit
    EXPECT_THROW(ean(QStringLiteral("12345671")), std::runtime_error);
    EXPECT_THROW(ean(QStringLiteral("7891000000011")), std::runtime_error); // wrong check digit
}

TEST(Barcodes, QrHasOnePixelPerModuleAndAQuietModule)
{
    const QImage qr = qrCode(QStringLiteral("Ação"));
    EXPECT_EQ(qr.width(), 21 + 2); // version 1
    EXPECT_EQ(qr.height(), qr.width());
    for (int i = 0; i < qr.width(); ++i) {
        EXPECT_EQ(qr.pixelIndex(i, 0), 0);
        EXPECT_EQ(qr.pixelIndex(0, i), 0);
    }
    EXPECT_EQ(qr.pixelIndex(1, 1), 1); // the finder pattern's corner
}

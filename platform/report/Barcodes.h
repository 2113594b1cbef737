#pragma once
// Bar and QR codes from zint, as images of one pixel per module. The report
// scales them into their box without smoothing, so every module stays a
// crisp block at any printer resolution.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace qvreport {

// CODE-128 of a text; runs of digits go in subset C (a 44-digit access key
// or a 36-digit contingency key is subset C throughout). One row of modules,
// no quiet zone.
QImage code128(const QString& text);
// EAN-13 (12 or 13 digits) or EAN-8 (7 or 8 digits); the check digit is
// computed (a given one must match). One row of modules.
QImage ean(const QString& digits);
// QR code of a text encoded as UTF-8 without a byte-order mark, one pixel
// per module plus a quiet zone of one module on every side.
QImage qrCode(const QString& text);
// QR code of these bytes as given, with `quiet` modules of white around.
QImage qrCode(const QByteArray& bytes, int quiet);

} // namespace qvreport

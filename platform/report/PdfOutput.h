#pragma once
// Writes a laid-out document as PDF (96 dpi, so report pixels are device
// pixels), to a file or to a stream, with its title and keywords.
#include "platform/report/PageModel.h"

#include <QString>

#include <ostream>

class QIODevice;

namespace qvreport {

// Throws std::runtime_error when the file cannot be written. With
// `progress` the installed progress window follows the pages.
void writePdf(const PageDocument& doc, const QString& fileName, bool progress = false);
void writePdf(const PageDocument& doc, QIODevice& device, bool progress = false);
void writePdf(const PageDocument& doc, std::ostream& stream, bool progress = false);

// The creator line written into every PDF.
inline constexpr const char* kPdfCreator = "Quorvel";

} // namespace qvreport

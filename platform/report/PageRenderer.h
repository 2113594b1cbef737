#pragma once
// Draws pages of the page model on any paint device (PDF writer, printer,
// preview image), scaled from report pixels to the device's resolution.
#include "platform/report/PageModel.h"

class QPainter;
class QPagedPaintDevice;

namespace qvreport {

// Draws one page; the painter's coordinates are report pixels.
void drawPage(QPainter& painter, const Page& page);

// Draws every page of a document on a paged device (a new device page per
// page, sized as the page). Throws std::runtime_error when the device cannot
// be painted on. With `progress` the installed progress window (Progress.h)
// follows the pages while they are drawn.
void renderDocument(const PageDocument& doc, QPagedPaintDevice& device, bool progress = false);

} // namespace qvreport

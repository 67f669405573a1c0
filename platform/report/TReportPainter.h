#pragma once
// Draws one prepared page on any QPainter (preview image, printer, PDF): `pxPerMm` device pixels
// for each millimetre, with the sheet's top left corner at the painter's origin.

#include "platform/report/TPreparedReport.h"

class QPainter;

struct TReportPaintOptions {
    bool HtmlTags = true;  // texts' HTML tags drawn as what they mean, not printed
    bool LosslessImages = false;  // pictures kept exact (a PDF writer would make them JPEG)
};

namespace TReportPainter {
void PaintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm,
               const TReportPaintOptions& options = TReportPaintOptions());
}

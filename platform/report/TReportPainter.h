#pragma once
// Draws one prepared page on any QPainter (preview image, printer, PDF): `pxPerMm` device pixels
// for each millimetre, with the sheet's top left corner at the painter's origin.

#include "platform/report/TPreparedReport.h"

class QPainter;

namespace TReportPainter {
void PaintPage(QPainter& painter, const TPreparedPage& page, double pxPerMm);
}

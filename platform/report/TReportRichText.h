#pragma once
// The HTML tags that a report text may carry and that the report draws instead of printing them:
// <b>, <i>, <u>, <s>, <font color="...">, <br> (each closing tag ends its own opening one).
// Anything else between < and > is text, as is a text without any of these tags.

#include "platform/report/TReportLayout.h"

#include <QString>
#include <memory>

class QTextDocument;

namespace TReportRichText {

bool HasTags(const QString& text);
// The text as read on the page: tags dropped, <br> as a line break.
QString PlainText(const QString& text);
// The text laid out in a frame `widthPx` wide, in pixels at 96 dots per inch, black unless a
// font tag gives a colour.
std::unique_ptr<QTextDocument> Layout(const QString& text, const TReportFont& font, double widthPx, bool wordWrap,
                                      TReportHAlign align);

}  // namespace TReportRichText

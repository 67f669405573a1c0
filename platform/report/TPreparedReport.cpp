/*
 * Writes prepared pages out as plain text and searches them. Dump walks pages, items and then the
 * outline in stored order, with fixed number formats, so equal reports give equal dumps.
 */
#include "platform/report/TPreparedReport.h"

#include "platform/report/TReportRichText.h"

namespace {

QString Mm(double v)
{
    // -0.00 would make dumps differ for nothing
    const QString s = QString::number(v, 'f', 2);
    // A tiny negative such as -0.001 rounds to "-0.00" at two decimals.
    return s == QLatin1String("-0.00") ? QStringLiteral("0.00") : s;
}

QString FontText(const TReportFont& f)
{
    QString s = f.Family + u'/' + QString::number(f.PixelHeight);
    if (f.Bold) s += u'b';
    if (f.Italic) s += u'i';
    return s;
}

QString AlignText(TReportHAlign h, TReportVAlign v)
{
    // Both tables are indexed by the enum's value, so the letters must stay in the order of the
    // enumerators.
    const char hs[] = {'L', 'C', 'R'};
    const char vs[] = {'T', 'C', 'B'};
    return QString(QChar(hs[h])) + QChar(vs[v]);
}

}  // namespace

QString TPreparedReport::Dump() const
{
    QString out;
    for (size_t p = 0; p < Pages.size(); ++p) {
        const TPreparedPage& page = Pages[p];
        const QString n = QString::number(p + 1);
        out += n + QStringLiteral(" page ") + Mm(page.Width) + u' ' + Mm(page.Height) + u'\n';
        for (const TPreparedItem& it : page.Items) {
            switch (it.Kind) {
            case pkText:
                out += n + QStringLiteral(" text ") + Mm(it.X) + u' ' + Mm(it.Y) + u' ' + Mm(it.W) + u' ' + Mm(it.H)
                    + u' ' + FontText(it.Font) + u' ' + AlignText(it.HAlign, it.VAlign) + QStringLiteral(" \"")
                    + it.Text + QStringLiteral("\"\n");
                break;
            case pkLine:
                // The pen width uses the short number form, so 1 prints as "1" and not as "1.00"
                // like the measures.
                out += n + QStringLiteral(" line ") + Mm(it.X) + u' ' + Mm(it.Y) + u' ' + Mm(it.W) + u' '
                    + QString::number(it.PenWidth) + u'\n';
                break;
            case pkPicture:
                out += n + QStringLiteral(" picture ") + Mm(it.X) + u' ' + Mm(it.Y) + u' ' + Mm(it.W) + u' ' + Mm(it.H)
                    + QStringLiteral(" image ") + Mm(it.ImgX) + u' ' + Mm(it.ImgY) + u' ' + Mm(it.ImgW) + u' '
                    + Mm(it.ImgH) + u' ' + QString::number(it.Image.width()) + u'x' + QString::number(it.Image.height())
                    + u'\n';
                break;
            }
        }
    }
    // The outline keeps 0-based pages while the dump counts from 1: an entry with Page 0 reads
    // "outline 1".
    for (const TPreparedOutlineItem& o : Outline)
        out += QStringLiteral("outline ") + QString::number(o.Page + 1) + u' ' + Mm(o.Y) + QStringLiteral(" \"")
            + o.Text + QStringLiteral("\"\n");
    return out;
}

int TPreparedReport::FindText(const QString& text, int fromPage) const
{
    // Every string contains the empty one, so without this test an empty search would match the
    // first text item.
    if (text.isEmpty()) return -1;
    // A negative start counts as the first page; a start past the end skips the loop and gives -1.
    for (int p = qMax(0, fromPage); p < PageCount(); ++p)
        for (const TPreparedItem& it : Pages[size_t(p)].Items)
            if (it.Kind == pkText && TReportRichText::PlainText(it.Text).contains(text, Qt::CaseInsensitive)) return p;
    return -1;
}

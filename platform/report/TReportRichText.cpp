/*
 * Turns text carrying a small set of tags into plain text or a laid-out Qt document. One pattern
 * decides what counts as a tag, and Walk splits the text by it, handing runs and tags in order to
 * two callbacks. PlainText joins the runs, while Layout keeps the open tags' state between
 * callbacks and inserts each run in the format of that moment.
 */
#include "platform/report/TReportRichText.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <vector>

namespace {

// Group 1 is the slash of a closing tag, group 2 the name, group 3 the attributes. After the name
// only a space, a slash or > may follow, so "<big>" is not taken for <b> and stays text.
const QRegularExpression& TagPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(<(/?)(b|i|u|s|br|font)(\s[^<>]*?)?\s*/?>)re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QColor ColorOf(const QString& attributes)
{
    // The value may stand in double quotes, in single quotes or bare, one group for each. No
    // colour, or one Qt cannot read, gives an invalid QColor, which Layout tests for.
    static const QRegularExpression re(QStringLiteral(R"re(color\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(attributes);
    if (!m.hasMatch()) return QColor();
    QString value = m.captured(1);
    if (value.isEmpty()) value = m.captured(2);
    if (value.isEmpty()) value = m.captured(3);
    return QColor::fromString(value.trimmed());
}

// Walks the text: `text` for each run between tags, `tag` for each tag recognised.
template <class OnText, class OnTag> void Walk(const QString& text, OnText onText, OnTag onTag)
{
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = TagPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Empty runs are skipped: "<b>x</b>" calls onTag, onText("x"), onTag. What follows the
        // last tag is handed over after the loop.
        if (m.capturedStart() > at) onText(text.mid(at, m.capturedStart() - at));
        onTag(!m.captured(1).isEmpty(), m.captured(2).toLower(), m.captured(3));
        at = m.capturedEnd();
    }
    if (at < text.size()) onText(text.mid(at));
}

}  // namespace

namespace TReportRichText {

bool HasTags(const QString& text)
{
    // The search for < spares ordinary texts the regular expression.
    return text.contains(u'<') && TagPattern().match(text).hasMatch();
}

QString PlainText(const QString& text)
{
    if (!HasTags(text)) return text;
    QString out;
    Walk(
        text, [&](const QString& run) { out += run; },
        [&](bool closing, const QString& tag, const QString&) {
            if (tag == QLatin1String("br") && !closing) out += u'\n';
        });
    return out;
}

std::unique_ptr<QTextDocument> Layout(const QString& text, const TReportFont& font, double widthPx, bool wordWrap,
                                      TReportHAlign align)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    QFont base(font.Family);
    base.setPixelSize(font.PixelHeight);
    base.setBold(font.Bold);
    base.setItalic(font.Italic);
    doc->setDefaultFont(base);
    QTextOption option;
    option.setAlignment(align == haCenter ? Qt::AlignHCenter : align == haRight ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    doc->setTextWidth(widthPx);

    // Counters, not flags, so that in "<b><b>x</b>y</b>" the y is still bold. They stop at 0, or a
    // stray closing tag would cancel the next opening one. Bold or italic of the base font stays
    // on whatever the tags say.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    // The bottom entry, black, is never popped, so colors.back() is valid even after surplus
    // closing tags.
    std::vector<QColor> colors {QColor(Qt::black)};
    QTextCursor cursor(doc.get());
    auto format = [&] {
        QTextCharFormat f;
        f.setFont(base);
        if (bold > 0) f.setFontWeight(QFont::Bold);
        if (italic > 0) f.setFontItalic(true);
        if (underline > 0) f.setFontUnderline(true);
        if (strike > 0) f.setFontStrikeOut(true);
        f.setForeground(colors.back());
        return f;
    };
    Walk(
        text,
        [&](const QString& run) {
            // A line break of the text itself breaks the line within the same paragraph, as <br> does.
            QString flat = run;
            // The pair goes first; replaced singly, its two characters would give two line breaks.
            flat.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
            flat.replace(u'\n', QChar::LineSeparator);
            flat.replace(u'\r', QChar::LineSeparator);
            cursor.insertText(flat, format());
        },
        [&](bool closing, const QString& tag, const QString& attributes) {
            const int step = closing ? -1 : 1;
            if (tag == QLatin1String("b")) bold = qMax(0, bold + step);
            else if (tag == QLatin1String("i")) italic = qMax(0, italic + step);
            else if (tag == QLatin1String("u")) underline = qMax(0, underline + step);
            else if (tag == QLatin1String("s")) strike = qMax(0, strike + step);
            else if (tag == QLatin1String("br")) {
                if (!closing) cursor.insertText(QString(QChar::LineSeparator), format());
            } else if (tag == QLatin1String("font")) {
                if (closing) {
                    if (colors.size() > 1) colors.pop_back();
                } else {
                    const QColor c = ColorOf(attributes);
                    // A font tag without a usable colour repeats the current one, so that its
                    // closing tag pops its own entry and not that of the tag around it.
                    colors.push_back(c.isValid() ? c : colors.back());
                }
            }
        });
    return doc;
}

}  // namespace TReportRichText

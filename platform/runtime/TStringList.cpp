/*
 * Keeps an ordered list of texts in FItems and converts it to and from two flat forms, lines and
 * comma text. Strings, SetStrings and Delete check the index against Count() first and raise
 * EListError, so FItems itself never sees a bad one. The setters of both forms replace the whole
 * list. What CommaText quotes is what SplitCommaText would otherwise split or drop.
 */
#include "platform/runtime/TStringList.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"

// The reference points into the list, so it must not be kept across a change to the list.
const QString& TStringList::Strings(int index) const
{
    if (index < 0 || index >= Count()) throw EListError(SysConst::ListIndexError(index));
    return FItems.at(index);
}

void TStringList::SetStrings(int index, const QString& value)
{
    if (index < 0 || index >= Count()) throw EListError(SysConst::ListIndexError(index));
    FItems[index] = value;
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count()) throw EListError(SysConst::ListIndexError(index));
    FItems.removeAt(index);
}

// Scans from the front, so among items that differ only in the case of a..z the lowest index wins;
// -1 means no match.
int TStringList::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems.at(i), s)) return i;
    return -1;
}

QString TStringList::Text() const
{
    QString out;
    for (const QString& s : FItems) out += s + u'\n';  // the line break of this platform
    return out;
}

// CR, LF and CR LF each end one line, and a break at the end adds no empty item: "a\r\n\nb\n"
// gives "a", "" and "b".
void TStringList::SetText(const QString& text)
{
    FItems.clear();
    qsizetype i = 0, n = text.size();
    while (i < n) {
        qsizetype start = i;
        while (i < n && text.at(i) != u'\r' && text.at(i) != u'\n') ++i;
        FItems.append(text.mid(start, i - start));
        if (i < n && text.at(i) == u'\r') ++i;
        if (i < n && text.at(i) == u'\n') ++i;
    }
}

QString TStringList::CommaText() const
{
    QStringList parts;
    for (const QString& s : FItems) {
        // An empty item is written as "", which keeps a list of one empty item distinct from an
        // empty list.
        bool quote = s.isEmpty();
        for (QChar c : s)
            if (c.unicode() <= 32 || c == u',' || c == u'"') {
                quote = true;
                break;
            }
        if (quote) {
            QString q = s;
            q.replace(u'"', QStringLiteral("\"\""));
            parts << u'"' + q + u'"';
        } else {
            parts << s;
        }
    }
    return parts.join(u',');
}

void TStringList::SetCommaText(const QString& text)
{
    FItems = SplitCommaText(text);
}

QStringList SplitCommaText(const QString& whole)
{
    // The runtime reads the text as a NUL-terminated string: it ends at the first NUL.
    const qsizetype nul = whole.indexOf(QChar(u'\0'));
    // The cut also keeps the loop below moving: a NUL is neither item text, blank nor comma, so p
    // would stay on it forever.
    const QString text = nul < 0 ? whole : whole.left(nul);
    QStringList out;
    const qsizetype n = text.size();
    auto blank = [&](qsizetype i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 32; };
    qsizetype p = 0;
    while (blank(p)) ++p;
    while (p < n) {
        QString item;
        if (text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                // Without a closing quote the item takes the rest of the text, commas and blanks
                // included.
                item += text.at(p++);
            }
        } else {
            qsizetype start = p;
            while (p < n && text.at(p).unicode() > 32 && text.at(p) != u',') ++p;
            item = text.mid(start, p - start);
        }
        out << item;
        while (blank(p)) ++p;
        // The comma is optional, since blanks alone separate items too: "a b" and "a , b" both
        // give two items.
        if (p < n && text.at(p) == u',') {
            if (p + 1 >= n) out << QString();
            do {
                ++p;
            } while (blank(p));
        }
    }
    return out;
}

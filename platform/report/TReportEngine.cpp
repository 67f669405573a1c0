/*
 * Turns a layout and the records of its datasets into prepared pages. Start resets the state and
 * opens the first page, Continue prints detail rows in batches and then the summary, and Take
 * hands over the pages; Prepare runs all three. A band is first measured by LayOut, which fetches
 * texts and pictures, and then added to the last page by Place. FY is the height reached on the
 * current page, while FBand and FRow remember where the next Continue resumes.
 */
#include "platform/report/TReportEngine.h"

#include "platform/report/ReportConsts.h"
#include "platform/report/TReportRichText.h"

#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextDocument>
#include <algorithm>
#include <limits>

namespace {

// Millimetres per pixel at 96 dpi: 96 px make 25.4 mm.
constexpr double kMmPerPx = 25.4 / 96.0;

QFont QtFont(const TReportFont& f)
{
    QFont font(f.Family);
    font.setPixelSize(f.PixelHeight);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

// Height in mm that the text needs in a frame of the given width.
double TextHeight(const TReportFont& f, double widthMm, const QString& text, bool wordWrap)
{
    // No height for an empty text, so a growing element falls back to its height in the layout.
    if (text.isEmpty()) return 0;
    if (TReportRichText::HasTags(text))
        return TReportRichText::Layout(text, f, widthMm / kMmPerPx, wordWrap, haLeft)->size().height() * kMmPerPx;
    const QFontMetricsF metrics(QtFont(f));
    // Measured in pixels: a frame of 50.8 mm is 192 px wide. The height of 1e6 leaves the text
    // room to run on as far as it needs.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, widthMm / kMmPerPx, 1e6), wordWrap ? int(Qt::TextWordWrap) : 0,
                                          text);
    return r.height() * kMmPerPx;
}

// An explicit format decides how the value is converted, whatever its type; only rfDefault goes on
// to the second switch, which follows the type. Null gives an empty text, not 0.
QString ValueText(const Variant& v, TReportFormat format)
{
    if (v.IsEmptyOrNull()) return QString();
    switch (format) {
    case rfMoney:
        return CurrToStrF(v.AsDouble(), 2);
    case rfGeneral:
        return FloatToStr(v.AsDouble());
    case rfDateTime:
        return DateTimeToStr(v.AsDateTime());
    case rfDefault:
        break;
    }
    switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return IntToStr(v.AsInt64());
    case varDouble:
        return FloatToStr(v.AsDouble());
    case varDate:
        return DateTimeToStr(v.AsDateTime());
    default:
        return v.AsString();
    }
}

Variant FieldValue(TDataSet* ds, const QString& fieldName)
{
    if (!ds->Active()) return Variant::Null();  // a closed dataset prints nothing
    TField* field = ds->FieldByName(fieldName);  // raises for an unknown field
    if (field->IsNull()) return Variant::Null();
    return field->AsVariant();
}

}  // namespace

// Top counts from the top of the band, and together with Height it may differ from the layout
// after growing and shifting. Element points into the layout, which must outlive the laid band.
struct TReportEngine::TLaidElement {
    const TReportElement* Element = nullptr;
    double Top = 0, Height = 0;
    QString Text;
    QImage Image;
};

// Passed from LayOut to Place. It can hold fewer elements than the band, as pictures bound to no
// field are left out.
struct TReportEngine::TLaidBand {
    double Height = 0;
    std::vector<TLaidElement> Elements;
};

// A dataset set directly on the band or element wins over its name; the name is looked up only
// without one.
TDataSet* TReportEngine::DataSetOf(const QString& name, TDataSet* given) const
{
    if (given) return given;
    TDataSet* ds = FDataSets.value(name);
    if (!ds) throw Exception(ReportConsts::DataSetNotFound(name));
    return ds;
}

// The split is cached under the address of `text`, not its content. Callers must pass strings that
// stay in place and unchanged until the next Start, which clears the cache; a temporary could meet
// the parts of another text.
const std::vector<TReportEngine::TTextPart>& TReportEngine::Parts(const QString& text)
{
    auto found = FParts.find(&text);
    if (found != FParts.end()) return found->second;
    std::vector<TTextPart> parts;
    auto plain = [&](const QString& t) {
        TTextPart part;
        part.Text = t;
        parts.push_back(std::move(part));
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        // Without a closing bracket the rest stays plain text, its "[" included. "Hoja [Page#] de"
        // splits into "Hoja ", the page number and " de".
        if (close < 0) {
            plain(text.mid(i));
            break;
        }
        if (open > i) plain(text.mid(i, open - i));
        const QString e = text.mid(open + 1, close - open - 1).trimmed();
        TTextPart part;
        const qsizetype dot = e.indexOf(u'.');
        if (e == QLatin1String("Page#")) part.Kind = TTextPart::PageNumber;
        else if (e == QLatin1String("Date")) part.Kind = TTextPart::Date;
        else if (e == QLatin1String("Time")) part.Kind = TTextPart::Time;
        else if (e == QLatin1String("DetailCount")) part.Kind = TTextPart::DetailCount;
        else if (dot > 0 && FDataSets.contains(e.left(dot))) {
            part.Kind = TTextPart::Field;
            part.DataSet = FDataSets.value(e.left(dot));
            QString field = e.mid(dot + 1).trimmed();
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
            part.FieldName = field;
        } else {
            part.Kind = TTextPart::Other;
            part.Text = e;
        }
        parts.push_back(std::move(part));
        i = close + 1;
    }
    return FParts.emplace(&text, std::move(parts)).first->second;
}

// `text` is a text of the layout, which stays as it is while the report is prepared.
QString TReportEngine::Expand(const QString& text, TReportFormat format)
{
    QString out;
    for (const TTextPart& part : Parts(text)) {
        switch (part.Kind) {
        case TTextPart::Plain:
            out += part.Text;
            break;
        case TTextPart::PageNumber:
            // Tells Print that the band's text depends on the page number and must be made again
            // if the band moves to a new page.
            FPageNumberRead = true;
            out += QString::number(FPageNo);
            break;
        case TTextPart::Date:
            out += DateToStr(FNow);
            break;
        case TTextPart::Time:
            out += TimeToStr(FNow);
            break;
        case TTextPart::DetailCount:
            out += QString::number(FDetailCount);
            break;
        case TTextPart::Field:
            out += ValueText(FieldValue(part.DataSet, part.FieldName), format);
            break;
        case TTextPart::Other: {
            Variant value;
            if (OnGetValue) OnGetValue(part.Text, value);
            // An Empty value raises only for a name the layout does not declare; a declared
            // variable left without a value prints nothing.
            if (value.IsEmpty() && !FLayout.HasVariable(part.Text))
                throw Exception(ReportConsts::UnknownName(part.Text, text));
            out += ValueText(value, format);
            break;
        }
        }
    }
    return out;
}

QString TReportEngine::ElementText(const TReportElement& el)
{
    switch (el.Kind) {
    case ekText:
        return Expand(el.Text, el.Format);
    case ekDataText: {
        if (el.FieldName.isEmpty()) return QString();  // bound to no field: prints nothing
        TDataSet* ds = DataSetOf(el.DataSetName, el.DataSet);
        // With no format of its own, the element shows the field's DisplayText; any other format
        // works on the raw value.
        if (el.Format == rfDefault) {
            return ds->Active() ? ds->FieldByName(el.FieldName)->DisplayText() : QString();
        }
        return ValueText(FieldValue(ds, el.FieldName), el.Format);
    }
    case ekSysData:
        switch (el.SysData) {
        case sdPageNumber:
            FPageNumberRead = true;
            return el.SysDataPrefix + QString::number(FPageNo);
        case sdDate:
            return el.SysDataPrefix + DateToStr(FNow);
        case sdTime:
            return el.SysDataPrefix + TimeToStr(FNow);
        case sdDetailCount:
            return el.SysDataPrefix + QString::number(FDetailCount);
        case sdReportTitle:
            return el.SysDataPrefix + FLayout.Title;
        }
        break;
    case ekPicture:
    case ekLine:
        break;
    }
    return QString();
}

// Measures the band without touching the page, so Print can call it again after a page break. It
// does run the OnPrint and OnGetValue hooks, however. The order inside matters: heights first,
// then shifts, then the band's height, and stretching last.
TReportEngine::TLaidBand TReportEngine::LayOut(const TReportBand& band)
{
    TLaidBand laid;
    laid.Elements.reserve(band.Elements.size());
    for (const TReportElement& el : band.Elements) {
        TLaidElement le;
        le.Element = &el;
        le.Top = el.Top;
        le.Height = el.Height;
        if (el.Kind == ekPicture) {
            if (el.FieldName.isEmpty()) continue;
            TDataSet* ds = DataSetOf(el.DataSetName, el.DataSet);
            if (ds->Active()) {
                TField* field = ds->FieldByName(el.FieldName);
                if (!field->IsNull()) le.Image.loadFromData(field->AsBytes());  // unreadable: empty frame
            }
        } else if (el.Kind != ekLine) {
            UnicodeString text = ElementText(el);
            // Runs before measuring, so the element grows to fit the text the hook leaves.
            if (el.OnPrint) el.OnPrint(el, text);
            le.Text = text;
            if (el.CanGrow) le.Height = std::max(el.Height, TextHeight(el.Font, el.Width, le.Text, el.WordWrap));
        }
        laid.Elements.push_back(std::move(le));
    }

    // An element marked to shift moves down as far as the lowest growing (or moved) element
    // above it that now reaches into it.
    std::vector<size_t> order(laid.Elements.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Going by the tops in the layout, each element is tested after those above it have got their
    // final place. Only the indexes are sorted; the elements keep the layout's order, in which
    // Place adds them.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return laid.Elements[a].Element->Top < laid.Elements[b].Element->Top; });
    for (size_t oi = 0; oi < order.size(); ++oi) {
        TLaidElement& e = laid.Elements[order[oi]];
        if (!e.Element->ShiftWhenOverlapped) continue;
        double shift = 0;
        for (size_t oj = 0; oj < oi; ++oj) {
            const TLaidElement& a = laid.Elements[order[oj]];
            const TReportElement& ae = *a.Element;
            const TReportElement& ee = *e.Element;
            if (ae.Top >= ee.Top) continue;
            // Elements side by side do not push each other.
            if (ae.Left >= ee.Left + ee.Width || ee.Left >= ae.Left + ae.Width) continue;
            const double newBottom = a.Top + a.Height;
            // The distance the bottom moved, through growth, shifting or both. If an element at 0
            // grows from 5 to 12 mm, delta is 7, and one below it at 6 moves to 13, keeping the
            // gap of 1 mm. That one then passes its own 7 mm on to elements it reaches.
            const double delta = newBottom - (ae.Top + ae.Height);
            if (delta > 0 && newBottom > ee.Top) shift = std::max(shift, delta);
        }
        e.Top += shift;
    }

    laid.Height = band.Height;
    // Uses the shifted tops, so an element pushed down also makes the band taller.
    if (band.CanGrow)
        for (const TLaidElement& e : laid.Elements) laid.Height = std::max(laid.Height, e.Top + e.Height);
    // Needs the band's final height, hence after the growth above; an element already taller keeps
    // its height.
    for (TLaidElement& e : laid.Elements)
        if (e.Element->StretchToBand) e.Height = std::max(e.Height, laid.Height - e.Top);
    return laid;
}

// Turns positions in the band into positions on the sheet by adding the left margin and `top`. It
// writes to the last page, so StartPage must have run before.
void TReportEngine::Place(const TLaidBand& band, double top)
{
    TPreparedPage& page = FOut.Pages.back();
    const double left = FLayout.Page.LeftMargin;
    for (const TLaidElement& le : band.Elements) {
        const TReportElement& el = *le.Element;
        TPreparedItem it;
        it.X = left + el.Left;
        it.Y = top + le.Top;
        it.W = el.Width;
        it.H = le.Height;
        switch (el.Kind) {
        case ekLine:
            it.Kind = pkLine;
            it.H = 0;
            it.PenWidth = el.PenWidth;
            break;
        case ekPicture: {
            // Moves on to the next element: a missing or unreadable picture leaves no item, though
            // LayOut has counted its frame.
            if (le.Image.isNull()) continue;
            it.Kind = pkPicture;
            it.Image = le.Image;
            double w = le.Image.width() * kMmPerPx, h = le.Image.height() * kMmPerPx;
            if (el.Stretch && w > 0 && h > 0) {
                // The smaller ratio keeps the proportions and fits the image inside the frame. An
                // image of 80 by 40 mm in a frame of 40 by 30 gets k = 0.5 and becomes 40 by 20;
                // centred, it starts 5 mm below the frame's top.
                const double k = std::min(it.W / w, it.H / h);
                w *= k;
                h *= k;
            }
            it.ImgW = w;
            it.ImgH = h;
            it.ImgX = el.Center ? it.X + (it.W - w) / 2 : it.X;
            it.ImgY = el.Center ? it.Y + (it.H - h) / 2 : it.Y;
            break;
        }
        default:
            it.Kind = pkText;
            it.Text = le.Text;
            it.Font = el.Font;
            it.HAlign = el.HAlign;
            it.VAlign = el.VAlign;
            it.WordWrap = el.WordWrap;
            break;
        }
        page.Items.push_back(std::move(it));
    }
}

// Start derives the end of the body from this sum and FinishPage the top of the first footer, so
// the two meet at the same height.
double TReportEngine::FooterHeight()
{
    double h = 0;
    for (const TReportBand& b : FLayout.Bands)
        if (b.Kind == bkPageFooter) h += b.Height;
    return h;
}

void TReportEngine::StartPage()
{
    TPreparedPage page;
    page.Width = FLayout.Page.Width();
    page.Height = FLayout.Page.Height();
    // Pages of one report hold about as many items as the one before.
    if (!FOut.Pages.empty()) page.Items.reserve(FOut.Pages.back().Items.size());
    FOut.Pages.push_back(std::move(page));
    // Raised before the headers are laid out, so they already print the new page's number.
    ++FPageNo;
    FY = FLayout.Page.TopMargin;
    // Headers do not count as body, so the first band after them is printed even when it is too
    // tall for the page.
    FBodyUsed = false;
    // Page headers come above column headers whatever their order in the layout.
    for (TReportBandKind kind : {bkPageHeader, bkColumnHeader})
        for (const TReportBand& b : FLayout.Bands)
            if (b.Kind == kind) {
                const TLaidBand laid = LayOut(b);
                Place(laid, FY);
                FY += laid.Height;
            }
}

void TReportEngine::FinishPage()
{
    // On a page of 279 mm with a bottom margin of 10 and footers of 15, the first footer starts at
    // 254.
    double y = FLayout.Page.Height() - FLayout.Page.BottomMargin - FooterHeight();
    for (const TReportBand& b : FLayout.Bands)
        if (b.Kind == bkPageFooter) {
            const TLaidBand laid = LayOut(b);
            Place(laid, y);
            y += laid.Height;
        }
}

// A band goes to the next page when it does not fit, unless the page holds no band yet (a band
// taller than the page would otherwise never be printed).
void TReportEngine::Print(const TReportBand& b)
{
    FPageNumberRead = false;
    TLaidBand laid = LayOut(b);
    // The small tolerance absorbs rounding in the summed heights, so a band that ends exactly at
    // the limit stays on the page.
    if (FY + laid.Height > FBodyBottom + 1e-9 && FBodyUsed) {
        // Saved first, because the footers and headers laid out by the next two calls can set the
        // flag as well.
        const bool again = FPageNumberRead;
        FinishPage();
        StartPage();
        // laid out again only for the new page number, so print hooks run once per band otherwise
        if (again) laid = LayOut(b);
    }
    Place(laid, FY);
    // Added after any page break, so the entry leads to the page and the top where the band really
    // stands. FPageNo counts from 1 and the outline from 0.
    if (!b.OutlineText.isEmpty()) FOut.Outline.push_back({Expand(b.OutlineText, rfDefault), FPageNo - 1, FY});
    FY += laid.Height;
    FBodyUsed = true;
}

void TReportEngine::Start()
{
    TApplication::EnsureQtApplication();  // fonts are measured
    FOut.Clear();
    FParts.clear();
    FPageNo = 0;
    FDetailCount = 0;
    FBand = 0;
    FRow = 0;
    // Stays true until a page is about to open, so after the early return below Continue stops at
    // once and Take gives no pages.
    FFinished = true;
    FNow = TDateTime::Now();  // the moment of preparation, on every page

    int records = 0;
    bool anyData = false;
    for (const TReportBand& b : FLayout.Bands)
        if (b.Kind == bkMasterData) {
            anyData = true;
            TDataSet* ds = DataSetOf(b.DataSetName, b.DataSet);
            records += ds->Active() ? ds->DisplayRowCount() : 0;
        }
    // A layout without detail bands passes this test and still prints its headers, summary and
    // footers.
    if (anyData && records == 0 && !FLayout.PrintIfEmpty) return;  // no pages

    FBodyBottom = FLayout.Page.Height() - FLayout.Page.BottomMargin - FooterHeight();
    FFinished = false;
    StartPage();
}

// Prints at most `records` detail rows and returns true while rows remain, so a caller can do
// other work between batches. The call that finds no row left prints the summary and the last
// footers and returns false.
bool TReportEngine::Continue(int records)
{
    if (FFinished) return false;
    // FRow is reset only when moving on to the next band, so a resumed call goes on in the middle
    // of the current one.
    for (; FBand < FLayout.Bands.size(); ++FBand, FRow = 0) {
        const TReportBand& b = FLayout.Bands[FBand];
        if (b.Kind != bkMasterData) continue;
        TDataSet* ds = DataSetOf(b.DataSetName, b.DataSet);
        if (!ds->Active()) continue;
        const int rows = ds->DisplayRowCount();
        for (; FRow < rows; ++FRow) {
            // Leaves before row FRow is printed, so the next call starts with it. With five rows,
            // Continue(2) prints rows 0 and 1, and then returns true at row 2.
            if (records-- <= 0) return true;
            ds->ReadDisplayRow(FRow, [&] {
                // Counted before printing, so the first row shows 1; the count runs on from one
                // detail band to the next.
                ++FDetailCount;
                Print(b);
            });
        }
    }
    // The summary goes through Print as well, so it can still open a new page, and FinishPage then
    // closes whichever page is last.
    for (const TReportBand& b : FLayout.Bands)
        if (b.Kind == bkSummary) Print(b);
    FinishPage();
    FFinished = true;
    return false;
}

TPreparedReport TReportEngine::Take()
{
    TPreparedReport out = std::move(FOut);
    // A moved-from report has no defined content, so it is emptied explicitly. With FFinished set,
    // a later Continue returns before it could add to a page that is gone.
    FOut.Clear();
    FFinished = true;
    return out;
}

TPreparedReport TReportEngine::Prepare()
{
    Start();
    // The limit is the largest int, so one pass normally does it all; the loop covers a report
    // with more rows than that.
    while (Continue(std::numeric_limits<int>::max())) { }
    return Take();
}

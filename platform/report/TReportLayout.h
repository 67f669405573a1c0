#pragma once
// The layout of a banded report (what FastReport and QuickReport keep as a report design): the
// page, the bands in printing order, and the elements of each band, positioned in millimetres
// from the left edge of the printable area and from the top of their band.

#include "platform/runtime/UnicodeString.h"

#include <QString>
#include <functional>
#include <deque>
#include <vector>

class TDataSet;
struct TReportElement;

struct TReportFont {
    QString Family = QStringLiteral("Arial");
    int PixelHeight = 13;  // character height in pixels at 96 dots per inch
    bool Bold = false;
    bool Italic = false;
};

enum TReportOrientation { roPortrait, roLandscape };

struct TReportPageSetup {
    double PaperWidth = 215.9;  // mm, as held in portrait (Letter by default)
    double PaperHeight = 279.4;
    TReportOrientation Orientation = roPortrait;
    double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;

    // The sheet as printed: landscape swaps width and height.
    double Width() const { return Orientation == roLandscape ? PaperHeight : PaperWidth; }
    double Height() const { return Orientation == roLandscape ? PaperWidth : PaperHeight; }
};

enum TReportElementKind {
    ekText,  // Text, with embedded [expressions]
    ekDataText,  // the DisplayText of DataSetName.FieldName (or formatted by Format)
    ekPicture,  // the image in the blob or graphic field DataSetName.FieldName
    ekLine,  // a horizontal line along the top of the frame
    ekSysData,  // one of the TReportSysData values
};

enum TReportSysData {
    sdPageNumber,  // from 1
    sdDate,  // the date of preparation, regional short date
    sdTime,  // the time of preparation, regional long time
    sdDetailCount,  // data bands printed so far
    sdReportTitle,  // TReportLayout::Title
};

enum TReportHAlign { haLeft, haCenter, haRight };
enum TReportVAlign { vaTop, vaCenter, vaBottom };

// How the value of a field or an expression becomes text.
enum TReportFormat {
    rfDefault,  // data text: the field's DisplayText; expression: the value's plain text
    rfMoney,  // the regional currency format, two decimals
    rfGeneral,  // general number format (15 significant digits)
    rfDateTime,  // regional short date, and the time when there is one
};

struct TReportElement {
    // Runs before the element is printed with the text about to be printed; may replace it
    // (QuickReport's OnPrint).
    using TPrintEvent = std::function<void(const TReportElement& sender, UnicodeString& value)>;

    TReportElementKind Kind = ekText;
    QString Name;
    double Left = 0, Top = 0, Width = 0, Height = 4;  // mm, within the band
    QString Text;  // ekText: literal text with [expressions]
    QString DataSetName;  // ekDataText, ekPicture
    TDataSet* DataSet = nullptr;  // the dataset itself (wins over DataSetName)
    QString FieldName;
    TReportSysData SysData = sdPageNumber;
    QString SysDataPrefix;  // ekSysData: printed before the value ("Página: ")
    TReportFont Font;
    TReportHAlign HAlign = haLeft;
    TReportVAlign VAlign = vaTop;
    TReportFormat Format = rfDefault;
    bool WordWrap = true;
    bool CanGrow = false;  // the height grows to hold the whole (wrapped) text
    bool StretchToBand = false;  // the height reaches the bottom of the band
    bool ShiftWhenOverlapped = false;  // moves down as far as a growing element above it grows
    bool Center = true;  // ekPicture: centred in the frame
    bool Stretch = false;  // ekPicture: scaled to the frame, keeping its proportions
    double PenWidth = 1;  // ekLine: pixels at 96 dpi
    TPrintEvent OnPrint;
};

enum TReportBandKind {
    bkPageHeader,  // top of every page
    bkColumnHeader,  // under the page header, on every page
    bkMasterData,  // once per record of its dataset, first to last under its filter
    bkSummary,  // once, after the last record
    bkPageFooter,  // bottom of every page
};

struct TReportBand {
    TReportBandKind Kind = bkMasterData;
    QString Name;
    double Height = 10;  // mm
    bool CanGrow = false;  // grows to hold its elements as they grow
    QString DataSetName;  // bkMasterData
    TDataSet* DataSet = nullptr;
    QString OutlineText;  // data and summary bands: one outline entry each time printed, [expressions] expanded
    std::deque<TReportElement> Elements;  // a deque: references stay valid as elements are added

    TReportElement& Add(const TReportElement& element)
    {
        Elements.push_back(element);
        return Elements.back();
    }
};

// A report variable, declared in a group; its value comes from the report's OnGetValue.
struct TReportVariable {
    QString Group;
    QString Name;
};

struct TReportLayout {
    TReportPageSetup Page;
    QString Title;
    bool PrintIfEmpty = true;  // an empty dataset still gives a page with header, summary and footer
    std::deque<TReportBand> Bands;  // references stay valid as bands are added
    std::vector<TReportVariable> Variables;

    TReportBand& AddBand(TReportBandKind kind, double height, const QString& name = QString())
    {
        TReportBand band;
        band.Kind = kind;
        band.Height = height;
        band.Name = name;
        Bands.push_back(band);
        return Bands.back();
    }
    void AddVariable(const QString& group, const QString& name) { Variables.push_back({group, name}); }
    bool HasVariable(const QString& name) const
    {
        for (const TReportVariable& v : Variables)
            if (v.Name == name) return true;
        return false;
    }
};

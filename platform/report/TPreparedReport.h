#pragma once
// The prepared pages of a report: every page a list of positioned texts, lines and pictures in
// millimetres from the top left corner of the sheet. Painters draw it; tests read its Dump.

#include "platform/report/TReportLayout.h"

#include <QImage>
#include <QString>
#include <vector>

enum TPreparedItemKind { pkText, pkLine, pkPicture };

struct TPreparedItem {
    TPreparedItemKind Kind = pkText;
    double X = 0, Y = 0, W = 0, H = 0;  // the frame, mm on the sheet
    QString Text;
    TReportFont Font;
    TReportHAlign HAlign = haLeft;
    TReportVAlign VAlign = vaTop;
    bool WordWrap = true;
    double PenWidth = 1;  // pkLine, pixels at 96 dpi
    QImage Image;  // pkPicture
    double ImgX = 0, ImgY = 0, ImgW = 0, ImgH = 0;  // pkPicture: where the image goes, clipped to the frame
};

struct TPreparedPage {
    double Width = 0, Height = 0;  // mm
    std::vector<TPreparedItem> Items;
};

// An entry of the document outline: a text that leads to a place on a page.
struct TPreparedOutlineItem {
    QString Text;
    int Page = 0;  // 0-based
    double Y = 0;  // mm from the top of the sheet
};

class TPreparedReport {
public:
    std::vector<TPreparedPage> Pages;
    std::vector<TPreparedOutlineItem> Outline;  // in printing order; empty when the layout defines none

    int PageCount() const { return int(Pages.size()); }
    void Clear()
    {
        Pages.clear();
        Outline.clear();
    }
    bool IsLandscape() const { return !Pages.empty() && Pages.front().Width > Pages.front().Height; }

    // One line per item, in printing order:
    //   <page> text <x> <y> <w> <h> <family>/<px>[b][i] <L|C|R><T|C|B> "<text>"
    //   <page> line <x> <y> <w> <pen>
    //   <page> picture <x> <y> <w> <h> image <ix> <iy> <iw> <ih> <pixels w>x<h>
    // millimetres with two decimals; a page's first line is "<page> page <w> <h>". The outline
    // follows, one line an entry: outline <page> <y> "<text>".
    QString Dump() const;

    // The pages in the prepared-report file (docs/prepared-report-file.md), written whole or not
    // at all: EInOutError "No se puede crear el archivo \"<path>\". <reason>", an earlier file kept.
    void SaveToFile(const QString& path) const;
    // Replaces these pages with a file's; EInOutError "No se puede abrir el archivo \"<path>\". <reason>",
    // or Exception "El archivo \"<path>\" no es un reporte preparado: <reason>."; on failure
    // the pages stay as they were.
    void LoadFromFile(const QString& path);

    // The first page at or after `fromPage` (0-based) holding a text that contains `text`
    // (letter case ignored); -1 when none.
    int FindText(const QString& text, int fromPage = 0) const;
};

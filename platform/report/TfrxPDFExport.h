#pragma once
// The PDF export and its settings (FastReport's TfrxPDFExport): the pages drawn by Qt's PDF
// writer with real, searchable text, the pictures then written as JPEG of the set quality, and
// the document information and viewer preferences set with qpdf. No outline, no page background,
// not PDF/A, no protection: no password, every permission granted. An
// existing file is replaced without a question; a failed export leaves it as it was.

#include "platform/report/TPreparedReport.h"

#include <QString>
#include <vector>

class TfrxPDFExport {
public:
    QString Title;
    QString Author;
    QString Subject;
    QString Creator;
    int JpegQuality = 95;  // pictures compressed as JPEG of this quality (1 to 100)
    bool HTMLTags = true;  // a text's HTML tags drawn as what they mean
    bool ShowProgress = true;  // the progress window while the pages are written
    // Viewer preferences
    bool ShowToolbar = true;
    bool ShowMenubar = true;
    bool ShowWindowUI = true;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;  // false: the viewer prints at actual size

    // Writes `pages` to `path`; EInOutError "No se puede crear el archivo \"<path>\". <reason>" when it
    // cannot, leaving any earlier file as it was.
    void Export(const TPreparedReport& pages, const QString& path) const;
    // The same, for the pages of these 0-based numbers only, in this order.
    void Export(const TPreparedReport& pages, const std::vector<int>& pageNumbers, const QString& path) const;
};

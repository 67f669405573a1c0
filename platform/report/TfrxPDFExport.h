#pragma once
// The PDF export and its settings (FastReport's TfrxPDFExport): the pages drawn by Qt's PDF
// writer with real, searchable text, then the document information and the viewer preferences
// set with qpdf. No protection: no password, every permission granted. An existing file is
// replaced without a question.

#include "platform/report/TPreparedReport.h"

#include <QString>

class TfrxPDFExport {
public:
    QString Title;
    QString Author;
    QString Subject;
    QString Creator;
    // Viewer preferences
    bool ShowToolbar = true;
    bool ShowMenubar = true;
    bool ShowWindowUI = true;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;  // false: the viewer prints at actual size

    // Writes `pages` to `path`; EInOutError "Cannot create file \"<path>\". <reason>" when it
    // cannot, leaving any earlier file as it was.
    void Export(const TPreparedReport& pages, const QString& path) const;
};

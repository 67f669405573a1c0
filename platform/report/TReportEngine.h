#pragma once
// Turns a report layout and its datasets into prepared pages: the page header and the column
// header at the top of every page, each data band once per record of its dataset, a page break
// with the page footer when a band no longer fits above the footer, the summary once after the
// last record, the page footer at the bottom of every page.
//
// Texts carry expressions in brackets: [Page#], [Date], [Time], [DetailCount], a field
// [DataSet."FIELD"] (or [DataSet.FIELD]) of a named dataset's current record, and report
// variables [name], whose value OnGetValue gives. A data band reads its dataset's records as
// a grid reads them (TDataSet::ReadDisplayRow): the current record does not move, no scroll
// event runs, and the calculated fields are computed for each record printed.

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportLayout.h"
#include "platform/runtime/TDateTime.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>
#include <vector>
#include <functional>

class TDataSet;

class TReportEngine {
public:
    using TGetValueEvent = std::function<void(const UnicodeString VarName, Variant& Value)>;

    explicit TReportEngine(const TReportLayout& layout) : FLayout(layout) { }

    // The dataset that texts and bands name `name`.
    void AddDataSet(const QString& name, TDataSet* dataSet) { FDataSets.insert(name, dataSet); }
    TGetValueEvent OnGetValue;

    // Raises what a dataset, a variable callback or a print hook raises; an unknown name in a
    // text raises Exception "Nombre desconocido [<name>] en el texto del reporte \"<text>\"".
    TPreparedReport Prepare();

    // The same preparation in steps, for a preview that shows the first pages while the rest is
    // prepared: Start, then Continue until it answers false, then Take. Between steps the
    // datasets must not change; what a step raises leaves the preparation unusable.
    void Start();
    // Prints up to `records` more records (the summary and the last footer after the last one);
    // false once the report is finished.
    bool Continue(int records);
    bool Finished() const { return FFinished; }
    // The pages so far; all but the last are finished while the preparation goes on.
    const TPreparedReport& PagesSoFar() const { return FOut; }
    int FinishedPages() const { return FFinished ? FOut.PageCount() : std::max(0, FOut.PageCount() - 1); }
    TPreparedReport Take();

private:
    struct TLaidElement;
    struct TLaidBand;
    TLaidBand LayOut(const TReportBand& band);
    QString ElementText(const TReportElement& element);
    // A text of the layout split once into its plain parts and its bracketed expressions, each
    // expression recognised once: the texts are expanded again for every record.
    struct TTextPart {
        enum TKind { Plain, PageNumber, Date, Time, DetailCount, Field, Other } Kind = Plain;
        QString Text;  // Plain: the text; Other: the expression, trimmed
        TDataSet* DataSet = nullptr;  // Field
        QString FieldName;
    };
    const std::vector<TTextPart>& Parts(const QString& text);
    QString Expand(const QString& text, TReportFormat format);
    TDataSet* DataSetOf(const QString& name, TDataSet* given) const;
    void StartPage();
    void FinishPage();
    void Place(const TLaidBand& band, double top);
    double FooterHeight();
    void Print(const TReportBand& band);

    const TReportLayout& FLayout;
    QHash<QString, TDataSet*> FDataSets;
    TPreparedReport FOut;
    int FPageNo = 0;
    int FDetailCount = 0;
    double FY = 0;
    bool FBodyUsed = false;
    bool FPageNumberRead = false;  // the band being laid out shows the page number
    TDateTime FNow;
    std::unordered_map<const QString*, std::vector<TTextPart>> FParts;  // by the layout's texts
    double FBodyBottom = 0;
    size_t FBand = 0;  // the master data band being printed, and its next row
    int FRow = 0;
    bool FFinished = true;
};

/*
 * Turns a report's layout into prepared pages, after BeforePrint has had the chance to call the
 * printing off, by running a TReportEngine over a copy of the layout.
 */
#include "platform/report/TQuickRep.h"

#include "platform/report/ReportConsts.h"
#include "platform/report/TReportEngine.h"
#include "platform/runtime/Exceptions.h"

TQuickRep::TQuickRep()
{
    Layout.PrintIfEmpty = false;
}

TReportElement* TQuickRep::FindElement(const QString& name)
{
    for (TReportBand& band : Layout.Bands)
        for (TReportElement& el : band.Elements)
            if (el.Name == name) return &el;
    return nullptr;
}

TPreparedReport TQuickRep::Prepare()
{
    bool print = true;
    if (BeforePrint) BeforePrint(this, print);
    if (!print) return TPreparedReport();
    // The copy keeps FDataSet out of the bands of Layout, so a later SetDataSet still takes effect
    // at the next Prepare.
    TReportLayout layout = Layout;
    for (TReportBand& band : layout.Bands)
        if (band.Kind == bkMasterData && !band.DataSet && band.DataSetName.isEmpty()) {
            if (!FDataSet) throw Exception(ReportConsts::NoDataSet());
            band.DataSet = FDataSet;
        }
    TReportEngine engine(layout);
    return engine.Prepare();
}

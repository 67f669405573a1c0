#pragma once
// A QuickReport-style report object (QuickReport's TQuickRep) over the same layout model: the
// page orientation, a title, the bands with their elements, and the dataset whose records the
// detail bands print. Defaults as QuickReport's: Letter, portrait, margins of 10 mm, an empty
// dataset prints nothing.

#include "platform/report/TPreparedReport.h"
#include "platform/report/TReportLayout.h"
#include "platform/runtime/TDateTime.h"
#include "platform/ui/TPrinter.h"

#include <functional>

class TDataSet;

class TQuickRep {
public:
    TQuickRep();

    TReportLayout Layout;

    TPrinterOrientation Orientation() const
    {
        return Layout.Page.Orientation == roLandscape ? poLandscape : poPortrait;
    }
    void SetOrientation(TPrinterOrientation orientation)
    {
        Layout.Page.Orientation = orientation == poLandscape ? roLandscape : roPortrait;
    }
    const QString& ReportTitle() const { return Layout.Title; }
    void SetReportTitle(const QString& title) { Layout.Title = title; }

    // The records of the detail bands that name no dataset of their own.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet) { FDataSet = dataSet; }

    TReportBand& AddBand(TReportBandKind kind, double height, const QString& name = QString())
    {
        return Layout.AddBand(kind, height, name);
    }
    // The element called `name` in any band; nullptr when none.
    TReportElement* FindElement(const QString& name);

    // Runs before preparation; PrintReport false stops it with no pages (QuickReport's BeforePrint).
    std::function<void(TQuickRep* Sender, bool& PrintReport)> BeforePrint;

    // The pages of the layout over the dataset (Exception "El reporte no tiene conjunto de datos" when a
    // detail band has none to print).
    TPreparedReport Prepare();

private:
    TDataSet* FDataSet = nullptr;
};

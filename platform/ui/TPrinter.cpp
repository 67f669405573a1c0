/*
 * The orientation is taken from the default printer at the first read and then kept, so a later
 * change of that printer goes unnoticed. If SetOrientation was called first, Orientation never
 * asks the printer.
 */
#include "platform/ui/TPrinter.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

TPrinterOrientation TPrinter::DefaultOrientation()
{
    // Printers are known through the windowing system's application object only.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return poPortrait;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return poPortrait;
    const QPrinter printer(info);
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

TPrinterOrientation TPrinter::Orientation() const
{
    if (!FOrientation) FOrientation = DefaultOrientation();
    return *FOrientation;
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

// The printer's orientation: portrait without a printer, and what is set holds.

#include "platform/ui/TPrinter.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Printer, IsPortraitWhenTheMachineHasNoPrinter)
{
    // A print server that is not there: the machine has no printer for this process.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-cups.sock")).toLocal8Bit());
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    TPrinter printer;
    EXPECT_EQ(poPortrait, printer.Orientation());
    EXPECT_EQ(poPortrait, TPrinter::DefaultOrientation());
}

TEST(Printer, KeepsTheOrientationSet)
{
    TPrinter* printer = Printer();
    EXPECT_EQ(printer, Printer());
    printer->SetOrientation(poLandscape);
    EXPECT_EQ(poLandscape, Printer()->Orientation());
    printer->SetOrientation(poPortrait);
    EXPECT_EQ(poPortrait, Printer()->Orientation());
}

}  // namespace

// The host's logon window and main window as a user sees them when they open: their controls,
// texts, layouts and focus order, against the golden files.

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include "apps/host/HostWindow.h"
#include "apps/host/LogonDialog.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class HostLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_host_layout";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

TEST_F(HostLayout, LogonWindowOpensAsTheGoldenFileShowsIt)
{
    LogonDialog dialog(QStringLiteral("ana"), QStringLiteral("1"), QStringLiteral("/datos/vnmruvel.db"));
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/LogonDialog.txt"), LayoutDump(&dialog)));
}

TEST_F(HostLayout, MainWindowOpensAsTheGoldenFileShowsIt)
{
    ModuleLibrary module;  // not opened: the window without a module
    HostWindow window(module);
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/HostWindow.txt"), LayoutDump(&window)));
}

}  // namespace

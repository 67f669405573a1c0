// The components' own dialogs as a user sees them when they open: their controls, texts, layouts
// and focus order, against the golden files.

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include "platform/components/TVNotasDialogo.h"
#include "platform/components/TVSDBQbeDialogo.h"
#include "platform/components/TVsFechaDialogo.h"
#include "platform/ui/TApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct DialogCase {
    // Serves both as the stem of the golden file, so "VNotasDialogo" is compared with
    // layout/VNotasDialogo.txt, and as the test's name.
    const char* golden;
    // A factory and not a ready widget: the parameters are built outside the test body, and Qt
    // allows no QWidget before the application object exists.
    std::function<std::unique_ptr<QWidget>()> make;
};

class ComponentDialogLayout : public ::testing::TestWithParam<DialogCase> {
protected:
    // Runs before the test body, so the application is there when make() builds the dialog.
    void SetUp() override { TApplication::EnsureQtApplication(); }
};

TEST_P(ComponentDialogLayout, OpensAsTheGoldenFileShowsIt)
{
    const std::unique_ptr<QWidget> window = GetParam().make();
    EXPECT_TRUE(
        MatchesGolden(QStringLiteral("layout/%1.txt").arg(QLatin1String(GetParam().golden)), LayoutDump(window.get())));
}

// A new dialog needs a line here and a golden file of the same name.
INSTANTIATE_TEST_SUITE_P(
    Windows, ComponentDialogLayout,
    ::testing::Values(DialogCase {"VNotasDialogo", [] { return std::make_unique<TVNotasDialogo>(); }},
                      DialogCase {"VSDBQbeDialogo", [] { return std::make_unique<TVSDBQbeDialogo>(); }},
                      DialogCase {"VsFechaDialogo", [] { return std::make_unique<TVsFechaDialogo>(); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.golden); });

}  // namespace

// The preview window and its dialogs as the clerk sees them when they open: their controls,
// texts, layouts and focus order, against the golden files.

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include "platform/report/TReportPageSetupDialog.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TfrxExportDialog.h"
#include "platform/report/TfrxProgress.h"
#include "platform/ui/TApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct DialogCase {
    const char* golden;
    // A factory rather than a window, because the parameters are built when the tests are
    // registered, before SetUp has made the Qt application that a QWidget needs.
    std::function<std::unique_ptr<QWidget>()> make;
};

class ReportDialogLayout : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { TApplication::EnsureQtApplication(); }
};

TEST_P(ReportDialogLayout, OpensAsTheGoldenFileShowsIt)
{
    // Each case makes its own window and destroys it at the end of the test, so no state passes
    // from one dump to the next.
    const std::unique_ptr<QWidget> window = GetParam().make();
    EXPECT_TRUE(
        MatchesGolden(QStringLiteral("layout/%1.txt").arg(QLatin1String(GetParam().golden)), LayoutDump(window.get())));
}

// The golden name serves twice: frxProgress is compared with layout/frxProgress.txt and also ends
// the test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, ReportDialogLayout,
    ::testing::Values(DialogCase {"frxPreviewForm", [] { return std::make_unique<TReportPreview>(); }},
                      DialogCase {"frxPageSetup", [] { return std::make_unique<TReportPageSetupDialog>(); }},
                      DialogCase {"frxExportDialog", [] { return std::make_unique<TfrxExportDialog>(); }},
                      DialogCase {"frxProgress", [] { return std::make_unique<TfrxProgress>(nullptr); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.golden); });

}  // namespace

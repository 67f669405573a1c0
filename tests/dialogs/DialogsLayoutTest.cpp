// The module's two dialogs as they open: each control where the layout table puts it, and the
// whole window (controls, texts, settings, focus order) against its golden file.

#include "dialogs/DLLUFORM.h"
#include "dialogs/UUsuario.h"
#include "platform/ui/TApplication.h"

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DialogsLayout : public ::testing::Test {
protected:
    void SetUp() override { TApplication::EnsureQtApplication(); }
};

TEST_F(DialogsLayout, CredentialDialogOpensAsTheGoldenFileShowsIt)
{
    TFrmUsuario dialog(nullptr);
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/FrmUsuario.txt"), LayoutDump(&dialog)));
}

TEST_F(DialogsLayout, LookupDialogOpensAsTheGoldenFileShowsIt)
{
    TCaptura dialog(nullptr);
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/Captura.txt"), LayoutDump(&dialog)));
}

}  // namespace

// A host that has its own Qt application object: the module uses it. Built twice: once with a
// widget application (QApplication), once with a QCoreApplication, which cannot show windows.

#include "host/CNmRuvel.h"
#include "host/CNmRuvelApi.h"
#include "platform/ui/TApplication.h"

#include "HostDatabase.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

int gArgc = 1;
char gArg0[] = "host";
char* gArgv[] = {gArg0, nullptr};
QCoreApplication* gHostApp = nullptr;

// Made before any test runs, as a host makes its application object before it loads the module.
class HostApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
#ifdef VNM_HOST_CORE_APPLICATION
        gHostApp = new QCoreApplication(gArgc, gArgv);
#else
        gHostApp = new QApplication(gArgc, gArgv);
#endif
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new HostApplicationEnvironment);

VnmWindowHandle Load()
{
    return VNuLoadDllW(0, u"SQLITE", HostDatabase(), u"", u"ana", u"clave", u"1", u"", u"1.0;hoy");
}

#ifndef VNM_HOST_CORE_APPLICATION
TEST(HostQtApplication, TheModuleUsesTheHostsApplicationObject)
{
    ASSERT_NE(Load(), VnmWindowHandle(0));
    EXPECT_EQ(QCoreApplication::instance(), gHostApp);
    EXPECT_FALSE(TApplication::OwnsQtApplication());
    ASSERT_NE(FrmNmRuvel, nullptr);
    EXPECT_EQ(FrmNmRuvel->thread(), gHostApp->thread());
    VNuUnLoadDll();
    EXPECT_EQ(Application->ComponentCount(), 0);
}
#else
TEST(HostQtCoreApplication, ALoadFailsWithAMessageInsteadOfStopping)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load(), VnmWindowHandle(0));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "El objeto de aplicación Qt del programa anfitrión no puede mostrar ventanas\n");
    EXPECT_EQ(QCoreApplication::instance(), gHostApp);
    EXPECT_EQ(FrmNmRuvel, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}
#endif

}  // namespace

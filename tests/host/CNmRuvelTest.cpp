// The module's lifecycle as a host drives it through the exports, watched from inside the process:
// the globals a load writes, the objects it creates and their order, their release, a load on a
// database that cannot be opened, a second load, and the resize functions.

#include "host/CNmRuvel.h"
#include "host/CNmRuvelApi.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"

#include "HostDatabase.h"
#include "support/ReleaseSpy.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <vector>
#include <string>

namespace {

// The nine arguments of a load; a null text stands for a null pointer.
struct LoadArgs {
    // Passed through but not used by the load;
    // NullPointersAreEmptyTextsAndTheFirstArgumentIsNotRead gives it an extreme value to show
    // that.
    intptr_t first = 0;
    const char16_t* protocol = u"SQLITE";
    const char16_t* alias = HostDatabase();
    const char16_t* server = u"servidor1";
    const char16_t* user = u"ana";
    const char16_t* password = u"clave-de-prueba";
    const char16_t* company = u"7";
    // An empty text is stored as it is and creates no parameter list, so tests that check the list
    // set their own.
    const char16_t* extra = u"";
    // Version and date travel in one argument and are separated at the first semicolon.
    const char16_t* versionDate = u"2.5.1;15/03/2024";
};

VnmWindowHandle LoadW(const LoadArgs& a)
{
    // Returns the main window's handle, or 0 when the load failed, in which case the reason has
    // gone to standard error.
    return VNuLoadDllW(a.first, a.protocol, a.alias, a.server, a.user, a.password, a.company, a.extra, a.versionDate);
}

// The runtime form, with system strings that the test owns and frees.
VnmWindowHandle LoadBstr(const LoadArgs& a)
{
    // Eight strings, because the first of the nine arguments is a number. Their order is that of
    // the load's parameters, and VNuLoadDll below takes them by index.
    std::array<BSTR, 8> s = {VnmSysAllocString(a.protocol), VnmSysAllocString(a.alias),
                             VnmSysAllocString(a.server),   VnmSysAllocString(a.user),
                             VnmSysAllocString(a.password), VnmSysAllocString(a.company),
                             VnmSysAllocString(a.extra),    VnmSysAllocString(a.versionDate)};
    // Frees the strings when the function is left, after the load has returned and even if it
    // throws. That is also why StoresTheSameTexts is meaningful: the globals are compared after
    // the caller's strings are gone, so they must hold copies.
    struct Free {
        std::array<BSTR, 8>& s;
        ~Free()
        {
            for (BSTR b : s) VnmSysFreeString(b);
        }
    } release {s};
    return VNuLoadDll(a.first, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

QStringList OwnedNames()
{
    QStringList names;
    // Follows the index order of the owner's list, which the order tests compare with the order of
    // creation.
    for (int i = 0; i < Application->ComponentCount(); ++i) names.append(Application->Components(i)->Name);
    return names;
}

QStringList ListOf(const TStringList* list)
{
    // A null list gives a visible marker, so a comparison fails with readable output instead of a
    // crash.
    return list ? list->List() : QStringList {QStringLiteral("<no list>")};
}

class HostLoad : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Releases the set that the globals point to. It runs even after a test that has already
        // unloaded, which works because a repeated unload does nothing.
        CNmRuvel::VNuUnLoadDll();
        Application->DestroyComponents();  // a second load's first set stays with the application object
        // An unload keeps the parameter list, so it is deleted here. Resetting the pointer matters
        // as much: a load with a blank extra text leaves the pointer alone, and the next test
        // would find a deleted list.
        delete gSlParams;
        gSlParams = nullptr;
    }
};

TEST_F(HostLoad, StoresTheLogonContextAndTheConstants)
{
    LoadArgs a;
    // Splits into three parts, with quotes holding blanks together: uno, then dos and tres with
    // both blanks between them, then the part with AND. The part containing AND goes to gStParHpv
    // and the other two go to gSlParams.
    a.extra = u"uno \"dos  tres\" \"AND COD_EMPR = 7\"";
    ASSERT_NE(LoadW(a), VnmWindowHandle(0));

    EXPECT_EQ(gStProtocolo, QStringLiteral("SQLITE"));
    EXPECT_EQ(gStAliasCnx, HostDatabasePath());
    EXPECT_EQ(gStParSrv, QStringLiteral("servidor1"));
    EXPECT_EQ(gStParUsu, QStringLiteral("ana"));
    EXPECT_EQ(gStParPas, QStringLiteral("clave-de-prueba"));
    EXPECT_EQ(gStParEmp, QStringLiteral("7"));
    EXPECT_EQ(gStParHpv, QStringLiteral("AND COD_EMPR = 7"));
    EXPECT_EQ(ListOf(gSlParams), (QStringList {QStringLiteral("uno"), QStringLiteral("dos  tres")}));
    EXPECT_EQ(gStServerGUID, QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}"));
    EXPECT_EQ(gStServerName, QStringLiteral("VNmRuvel.VNmRuvelDmr"));
    EXPECT_EQ(gStServerGUIDNet, QStringLiteral("{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}"));
    EXPECT_EQ(gStServerNameNet, QStringLiteral("VNmRuvelBD.VNmRuvel"));
    EXPECT_EQ(gStPublicKeyToken, QStringLiteral(VNM_PUBLIC_KEY_TOKEN));
    EXPECT_EQ(gStVersionCliente, QStringLiteral("2.5.1"));
    EXPECT_EQ(gStFechaCliente, QStringLiteral("15/03/2024"));
}

TEST_F(HostLoad, TheRuntimeFormStoresTheSameTexts)
{
    LoadArgs a;
    // The part andes is taken for gStParHpv although it is lower case and AND is just its
    // beginning. The search thus ignores case and does not require a whole word.
    a.extra = u"x andes";
    ASSERT_NE(LoadBstr(a), VnmWindowHandle(0));
    EXPECT_EQ(gStAliasCnx, HostDatabasePath());
    EXPECT_EQ(gStParUsu, QStringLiteral("ana"));
    EXPECT_EQ(gStParHpv, QStringLiteral("andes"));
    EXPECT_EQ(ListOf(gSlParams), QStringList {QStringLiteral("x")});
    EXPECT_EQ(gStVersionCliente, QStringLiteral("2.5.1"));
}

TEST_F(HostLoad, NullPointersAreEmptyTextsAndTheFirstArgumentIsNotRead)
{
    // Filled with a marker first, so that the empty texts found afterwards must have been written
    // by this load and are not simply left from the start.
    gStProtocolo = gStAliasCnx = gStParSrv = gStParUsu = gStParPas = gStParEmp = gStParHpv = QStringLiteral("antes");
    gStVersionCliente = gStFechaCliente = QStringLiteral("antes");
    LoadArgs a {INTPTR_MIN, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    // Without a protocol and a database the main window cannot reach its server: the load fails,
    // after it has stored the texts.
    TApplication::EnsureQtApplication();  // Qt's own start-up notices are not the module's
    ::testing::internal::CaptureStderr();
    // Standard error is captured around the call because the reason for the failure goes there,
    // while the host sees nothing but the 0.
    EXPECT_EQ(LoadW(a), VnmWindowHandle(0));
    // The pair of quotes at the end encloses the protocol, which is empty here because a null
    // pointer was passed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Protocolo de base de datos no soportado: ''\n");
    EXPECT_EQ(FrmNmRuvel, nullptr);
    for (const QString* g : {&gStProtocolo, &gStAliasCnx, &gStParSrv, &gStParUsu, &gStParPas, &gStParEmp, &gStParHpv,
                             &gStVersionCliente, &gStFechaCliente})
        EXPECT_EQ(*g, QString());
    // TearDown of the previous test left this null, and a null extra argument creates no list.
    EXPECT_EQ(gSlParams, nullptr);
    // The constants are set even though the load fails later, so they do not depend on a main
    // window.
    EXPECT_EQ(gStServerNameNet, QStringLiteral("VNmRuvelBD.VNmRuvel"));
}

struct BlankCase {
    const char* name;
    const char16_t* extra;
};
// GoogleTest finds this through the argument's type and prints the name in place of the struct's
// bytes.
void PrintTo(const BlankCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostBlankExtra : public HostLoad, public ::testing::WithParamInterface<BlankCase> { };

TEST_P(HostBlankExtra, KeepsTheTextAndTheEarlierList)
{
    LoadArgs a;
    // The first load gives the list something to keep. Its middle part contains AND and goes to
    // gStParHpv, leaving antes and x.
    a.extra = u"antes AND x";
    ASSERT_NE(LoadW(a), VnmWindowHandle(0));
    // The pointer is kept as well as the content, to tell a list that was left alone from a new
    // one with equal entries.
    const TStringList* earlier = gSlParams;
    CNmRuvel::VNuUnLoadDll();

    a.extra = GetParam().extra;
    ASSERT_NE(LoadW(a), VnmWindowHandle(0));
    // The text is stored untrimmed: three blanks stay three blanks, even though they count as
    // blank when deciding about the list.
    EXPECT_EQ(gStParHpv, QString::fromUtf16(GetParam().extra));
    EXPECT_EQ(gSlParams, earlier);
    EXPECT_EQ(ListOf(gSlParams), (QStringList {"antes", "x"}));
}

// The last case holds a tab, line breaks and the character 0x1F, so blank here covers control
// characters as well as spaces.
INSTANTIATE_TEST_SUITE_P(Host, HostBlankExtra,
                         ::testing::Values(BlankCase {"Empty", u""}, BlankCase {"ThreeBlanks", u"   "},
                                           BlankCase {"ControlCharacters", u"\t\r\n \x1f"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
    const char* name;
    const char16_t* argument;
    const char16_t* version;
    const char16_t* date;
};
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostVersionDate : public HostLoad, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(HostVersionDate, SplitsAtTheFirstSemicolon)
{
    LoadArgs a;
    a.versionDate = GetParam().argument;
    ASSERT_NE(LoadW(a), VnmWindowHandle(0));
    EXPECT_EQ(gStVersionCliente, QString::fromUtf16(GetParam().version));
    EXPECT_EQ(gStFechaCliente, QString::fromUtf16(GetParam().date));
}

// Only the first semicolon separates: 3.1;2024;x gives the version 3.1 and the date 2024;x.
// Without a semicolon the whole text is the version and the date is empty, and blanks around
// either part are not removed.
INSTANTIATE_TEST_SUITE_P(
    Host, HostVersionDate,
    ::testing::Values(VersionCase {"VersionAndDate", u"3.1;2024-03-15", u"3.1", u"2024-03-15"},
                      VersionCase {"NothingBefore", u";2024-03-15", u"", u"2024-03-15"},
                      VersionCase {"NothingAfter", u"3.1;", u"3.1", u""},
                      VersionCase {"NoSemicolon", u"3.1", u"3.1", u""}, VersionCase {"Empty", u"", u"", u""},
                      VersionCase {"OnlySemicolon", u";", u"", u""},
                      VersionCase {"SecondSemicolonBelongsToDate", u"3.1;2024;x", u"3.1", u"2024;x"},
                      VersionCase {"BlanksKept", u" 3.1 ; hoy ", u" 3.1 ", u" hoy "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostLoad, ReturnsTheMainWindowsHandleAndLeavesItToTheHost)
{
    const VnmWindowHandle handle = LoadW(LoadArgs {});
    ASSERT_NE(FrmNmRuvel, nullptr);
    // gFrmPrincipal has the base class type, so the cast makes both sides comparable; the two
    // globals must refer to the same window.
    EXPECT_EQ(static_cast<TfrmFormaMaestro*>(FrmNmRuvel), gFrmPrincipal);
    EXPECT_EQ(handle, VnmWindowHandle(FrmNmRuvel->winId()));
    // Looks the handle up among this process's Qt windows, which shows that it identifies the form
    // itself and not some child or wrapper window.
    EXPECT_EQ(QWidget::find(WId(handle)), static_cast<QWidget*>(FrmNmRuvel));
    // The load neither shows the window nor gives it a parent, so where and when it appears is
    // left to the host.
    EXPECT_FALSE(FrmNmRuvel->isVisible());
    EXPECT_EQ(FrmNmRuvel->parentWidget(), nullptr);
}

TEST_F(HostLoad, CreatesTheSixObjectsInOrderOwnedByTheApplication)
{
    // The checks by index below hold only if nothing is owned by Application before the load.
    ASSERT_EQ(Application->ComponentCount(), 0);
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    // The two data modules come before the main window. The third creation can fail when the
    // database does not open, and then just these two exist, as
    // AFailedThirdCreationLeavesTheFirstTwoToTheUnload shows.
    EXPECT_EQ(OwnedNames(),
              (QStringList {"DtmNmRuvel", "DtmCorreos", "FrmNmRuvel", "FrmUsuario", "RptNmRuvel", "Captura"}));
    ASSERT_EQ(Application->ComponentCount(), 6);
    EXPECT_EQ(Application->Components(0), static_cast<TComponent*>(DtmNmRuvel));
    EXPECT_EQ(Application->Components(1), static_cast<TComponent*>(DtmCorreos));
    EXPECT_EQ(Application->Components(2), static_cast<TComponent*>(FrmNmRuvel));
    EXPECT_EQ(Application->Components(3), static_cast<TComponent*>(FrmUsuario));
    EXPECT_EQ(Application->Components(4), static_cast<TComponent*>(RptNmRuvel));
    EXPECT_EQ(Application->Components(5), static_cast<TComponent*>(Captura));
    EXPECT_TRUE(TApplication::OwnsQtApplication());  // no Qt application before: the module made its own
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(HostLoad, UnloadClosesTheMainWindowAndReleasesInOrder)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    QStringList log;
    // Notes the close request in the same log that the spies use, so the order of closing and
    // releasing can be compared in one list.
    FrmNmRuvel->OnClose = [&log](TObject*, TCloseAction&) { log.append(QStringLiteral("close FrmNmRuvel")); };
    for (TComponent* c : {static_cast<TComponent*>(DtmNmRuvel), static_cast<TComponent*>(DtmCorreos),
                          static_cast<TComponent*>(FrmNmRuvel), static_cast<TComponent*>(FrmUsuario),
                          static_cast<TComponent*>(RptNmRuvel), static_cast<TComponent*>(Captura)})
        new ReleaseSpy(c, log);

    VNuUnLoadDll();

    // The order is not simply the reverse of creation. The main window is closed and released
    // first, then the dialog, then Captura before RptNmRuvel; the data modules go last, so they
    // are still present while the windows are being destroyed.
    EXPECT_EQ(log,
              (QStringList {"close FrmNmRuvel", "FrmNmRuvel", "FrmUsuario", "Captura", "RptNmRuvel", "DtmCorreos",
                            "DtmNmRuvel"}));
    EXPECT_EQ(DtmNmRuvel, nullptr);
    EXPECT_EQ(DtmCorreos, nullptr);
    EXPECT_EQ(FrmNmRuvel, nullptr);
    EXPECT_EQ(FrmUsuario, nullptr);
    EXPECT_EQ(RptNmRuvel, nullptr);
    EXPECT_EQ(Captura, nullptr);
    // The second global for the main window has to be cleared too, as the resize functions would
    // otherwise work on a deleted form.
    EXPECT_EQ(gFrmPrincipal, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(HostLoad, UnloadLeavesTheGlobals)
{
    LoadArgs a;
    // The middle part goes to gStParHpv, so the expected values are AND there and uno and dos in
    // the list.
    a.extra = u"uno AND dos";
    ASSERT_NE(LoadW(a), VnmWindowHandle(0));
    const TStringList* list = gSlParams;
    VNuUnLoadDll();
    EXPECT_EQ(gStParUsu, QStringLiteral("ana"));
    EXPECT_EQ(gStParHpv, QStringLiteral("AND"));
    // The same pointer, not an equal list: the unload does not free it, which is why TearDown
    // does.
    EXPECT_EQ(gSlParams, list);
    EXPECT_EQ(ListOf(gSlParams), (QStringList {"uno", "dos"}));
}

TEST_F(HostLoad, ASecondUnloadAndAnUnloadWithoutLoadDoNothing)
{
    // Called before any load, when the globals are still null, and later twice in a row; both must
    // return without an effect.
    VNuUnLoadDll();
    EXPECT_EQ(Application->ComponentCount(), 0);
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    VNuUnLoadDll();
    VNuUnLoadDll();
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(gFrmPrincipal, nullptr);
}

TEST_F(HostLoad, AFailingCloseStillReleasesTheMainWindowAndNoExceptionReachesTheHost)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    QStringList log;
    // Throws from inside the close, the first step of the unload, where an exception could skip
    // the release of the main window.
    FrmNmRuvel->OnClose = [](TObject*, TCloseAction&) { throw Exception(QStringLiteral("no cierra")); };
    new ReleaseSpy(FrmNmRuvel, log);
    new ReleaseSpy(FrmUsuario, log);

    ::testing::internal::CaptureStderr();
    try {
        VNuUnLoadDll();
    } catch (...) {
        ADD_FAILURE() << "the close's exception reached the host";
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no cierra\n");
    // The failed close ends this unload after the main window. The dialog remains, its global
    // still points to it, and the next unload picks it up.
    EXPECT_EQ(log, QStringList {"FrmNmRuvel"});
    EXPECT_EQ(FrmNmRuvel, nullptr);
    EXPECT_EQ(gFrmPrincipal, nullptr);
    EXPECT_NE(FrmUsuario, nullptr);

    VNuUnLoadDll();  // the rest goes with the next unload
    EXPECT_EQ(log, (QStringList {"FrmNmRuvel", "FrmUsuario"}));
    EXPECT_EQ(Application->ComponentCount(), 0);
}

// A database the main window cannot open: the load's third creation fails, as it does for a host
// that names a database file that is not there.
struct MissingDatabase {
    QTemporaryDir folder;
    // Must stay below folder, because members are initialized in the order of their declaration
    // and this one uses it. The folder is new and empty, so the file cannot exist.
    QString path = folder.filePath(QStringLiteral("no-existe.db"));
    QString Message() const
    {
        return QStringLiteral("No se puede abrir la base de datos %1: unable to open database file").arg(path);
    }
    // Lends the characters of path without copying them; the pointer holds as long as this object
    // lives and path is not changed. utf16 ends the text with a zero, as the load expects.
    const char16_t* Alias() const { return reinterpret_cast<const char16_t*>(path.utf16()); }
};

TEST_F(HostLoad, AFailedThirdCreationLeavesTheFirstTwoToTheUnload)
{
    const MissingDatabase missing;
    LoadArgs a;
    a.alias = missing.Alias();
    TApplication::EnsureQtApplication();  // Qt's own start-up notices are not the module's
    ::testing::internal::CaptureStderr();
    // Starts at 1 so that the 0 expected below must come from the load.
    VnmWindowHandle handle = 1;
    try {
        handle = LoadBstr(a);
    } catch (...) {
        ADD_FAILURE() << "the creation's exception reached the host";
    }
    EXPECT_EQ(handle, VnmWindowHandle(0));
    // The message is followed by exactly one line end, and nothing else may have been written
    // during the load.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), (missing.Message() + u'\n').toStdString());

    EXPECT_NE(DtmNmRuvel, nullptr);
    EXPECT_NE(DtmCorreos, nullptr);
    EXPECT_EQ(FrmNmRuvel, nullptr);
    EXPECT_EQ(FrmUsuario, nullptr);
    EXPECT_EQ(RptNmRuvel, nullptr);
    EXPECT_EQ(Captura, nullptr);
    EXPECT_EQ(gFrmPrincipal, nullptr);
    // The failed main window must not remain in the owner's list, or a later release would meet an
    // object that was never finished.
    EXPECT_EQ(OwnedNames(), (QStringList {"DtmNmRuvel", "DtmCorreos"}));
    EXPECT_EQ(gStParUsu, QStringLiteral("ana"));  // every global was stored before the first object
    // SQLite creates a missing database file when it opens one with its default flags. The failed
    // load must not leave such an empty file behind.
    EXPECT_FALSE(QFile::exists(missing.path));

    // Without a main window the resize functions do nothing.
    CambiarTamano(300, 200);
    CambiarAltura(200);

    QStringList log;
    new ReleaseSpy(DtmNmRuvel, log);
    new ReleaseSpy(DtmCorreos, log);
    VNuUnLoadDll();
    // With four of the six globals null, the unload skips those and still releases the data
    // modules in its usual order.
    EXPECT_EQ(log, (QStringList {"DtmCorreos", "DtmNmRuvel"}));
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(HostLoad, AFailedCFormLoadReturnsZeroAndWritesTheMessage)
{
    const MissingDatabase missing;
    LoadArgs a;
    a.alias = missing.Alias();
    TApplication::EnsureQtApplication();  // Qt's own start-up notices are not the module's
    ::testing::internal::CaptureStderr();
    const VnmWindowHandle handle = LoadW(a);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(handle, VnmWindowHandle(0));
    EXPECT_EQ(err, (missing.Message() + u'\n').toStdString());
    // The logon password is among the arguments of the failed load, so the output is searched to
    // make sure that it is not written there.
    EXPECT_EQ(err.find("clave-de-prueba"), std::string::npos);
    EXPECT_EQ(gFrmPrincipal, nullptr);
}

TEST_F(HostLoad, ASecondLoadMakesASecondSetAndTheFirstStaysWithTheApplication)
{
    LoadArgs a;
    a.extra = u"uno";
    const VnmWindowHandle first = LoadW(a);
    ASSERT_NE(first, VnmWindowHandle(0));
    // Copied before the second load, which overwrites these globals and leaves the list owned by
    // Application as the other way to reach the first set.
    const QList<TComponent*> firstSet = {DtmNmRuvel, DtmCorreos, FrmNmRuvel, FrmUsuario, RptNmRuvel, Captura};

    a.user = u"beto";
    a.extra = u"dos AND tres";
    const VnmWindowHandle second = LoadW(a);
    ASSERT_NE(second, VnmWindowHandle(0));
    EXPECT_NE(second, first);
    EXPECT_EQ(gStParUsu, QStringLiteral("beto"));
    EXPECT_EQ(ListOf(gSlParams), (QStringList {"dos", "tres"}));
    EXPECT_EQ(gStParHpv, QStringLiteral("AND"));

    // Two sets of six: the second load does not release the first.
    ASSERT_EQ(Application->ComponentCount(), 12);
    const QList<TComponent*> secondSet = {DtmNmRuvel, DtmCorreos, FrmNmRuvel, FrmUsuario, RptNmRuvel, Captura};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Application->Components(i), firstSet[i]) << i;
        // The second set follows the first in the same internal order, so its object i has index 6
        // + i.
        EXPECT_EQ(Application->Components(6 + i), secondSet[i]) << i;
    }
    EXPECT_EQ(static_cast<TfrmFormaMaestro*>(FrmNmRuvel), gFrmPrincipal);
    EXPECT_EQ(second, VnmWindowHandle(FrmNmRuvel->winId()));

    // Releases the set that the globals name, which is the second. The first remains with
    // Application until TearDown calls DestroyComponents.
    VNuUnLoadDll();
    ASSERT_EQ(Application->ComponentCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Application->Components(i), firstSet[i]) << i;
}

// Each set's datasets keep the connection of their own main window, which they resolved when it
// was created, whatever main window is made after it under the same name.
TEST_F(HostLoad, AfterASecondLoadEachSetKeepsTheConnectionOfItsMainWindow)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    // Taken now because the next load points the globals at its own objects.
    TDtmNmRuvel* firstData = DtmNmRuvel;
    TDtmCorreos* firstMail = DtmCorreos;
    SDCOMConnection* firstConnection = FrmNmRuvel->DCOMCnction;
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    SDCOMConnection* secondConnection = FrmNmRuvel->DCOMCnction;
    ASSERT_NE(firstConnection, secondConnection);

    // Collects the connection of thirteen datasets, twelve from the data module and one from the
    // mail module. That last one is a member object and not a pointer, hence the address operator;
    // the count 13 in the comparisons has to follow any change to this list.
    auto connections = [](TDtmNmRuvel* data, TDtmCorreos* mail) {
        std::vector<SDCOMConnection*> out;
        for (SClientDataSet* d :
             {data->QryNmRuvel, data->QryNmEmple, data->QryNmSouvr, data->QryNmPauvr, data->QryNmContr,
              data->QryRmtRuvel, data->QryGnEmpre, data->QryGnWebse, data->QryWfNhtar, data->QryGnUsuar,
              data->QryGnInfno, data->QryTemporal, &mail->QryTemporal})
            out.push_back(d->RemoteServer());
        return out;
    };
    EXPECT_EQ(connections(firstData, firstMail), std::vector<SDCOMConnection*>(13, firstConnection));
    EXPECT_EQ(connections(DtmNmRuvel, DtmCorreos), std::vector<SDCOMConnection*>(13, secondConnection));

    // The first set still reads through its own: its rows come back after the second set's go.
    VNuUnLoadDll();
    EXPECT_EQ(connections(firstData, firstMail), std::vector<SDCOMConnection*>(13, firstConnection));
    // Closing and opening again forces a new read, so rows loaded earlier cannot hide a connection
    // that went away with the second set.
    firstData->QryGnEmpre->Close();
    firstData->QryGnEmpre->Open();
    EXPECT_TRUE(firstConnection->Connected());
}

// A resize whose window fails is reported, not thrown at the C caller.
class ThrowOnResize : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter sees the event before the window does, so the exception arises inside
        // the resize call itself and has to be stopped before it reaches the C caller.
        if (event->type() == QEvent::Resize) throw Exception(QStringLiteral("no cambia de tamaño"));
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(HostLoad, AFailingResizeReachesTheHostAsAMessageOnly)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    FrmNmRuvel->show();  // a shown window takes its new size at once
    const QSize before = FrmNmRuvel->size();
    ThrowOnResize filter;
    FrmNmRuvel->installEventFilter(&filter);

    // Tries both functions with the same filter. The second call changes the width as well as the
    // height, so it remains a real change of size whatever the first call left; Qt sends no resize
    // event when the size stays the same.
    for (int call = 0; call < 2; ++call) {
        ::testing::internal::CaptureStderr();
        try {
            if (call == 0) CambiarAltura(before.height() + 40);
            else CambiarTamano(before.width() + 40, before.height() + 40);
        } catch (...) {
            ADD_FAILURE() << "the resize's exception reached the host, call " << call;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no cambia de tamaño\n") << call;
    }
    FrmNmRuvel->removeEventFilter(&filter);
}

TEST_F(HostLoad, ResizeBeforeALoadAndAfterAnUnloadDoesNothing)
{
    CambiarAltura(300);
    CambiarTamano(640, 480);
    CNmRuvel::CambiarTamanoW(QStringLiteral("abc"), QStringLiteral("def"));  // nothing to resize: no conversion
    EXPECT_EQ(Application->ComponentCount(), 0);

    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    VNuUnLoadDll();
    CambiarAltura(300);
    CambiarTamano(640, 480);
    // Even valid numbers have no effect after the unload, since gFrmPrincipal is null again.
    CNmRuvel::CambiarTamanoW(QStringLiteral("640"), QStringLiteral("480"));
    EXPECT_EQ(gFrmPrincipal, nullptr);
}

TEST_F(HostLoad, ResizesTheMainWindow)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    CambiarTamano(640, 480);
    EXPECT_EQ(FrmNmRuvel->size(), QSize(640, 480));
    CambiarAltura(300);
    // Only the height is replaced; the width of 640 set by the call before must remain.
    EXPECT_EQ(FrmNmRuvel->size(), QSize(640, 300));

    VnmUString w = VnmUStrFromWide(u"800");
    // A sign and a leading zero are accepted: the text is read as -600, which is a valid number
    // and therefore writes no message.
    VnmUString h = VnmUStrFromWide(u"-0600");
    ::testing::internal::CaptureStderr();
    CambiarTamanoW(w, h);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(FrmNmRuvel->size(), QSize(800, 0));  // a negative height gives the smallest one
    // The variable is reused for the next text, so the first string has to be released before its
    // pointer is overwritten.
    VnmUStrRelease(h);
    h = VnmUStrFromWide(u"+600");
    CambiarTamanoW(w, h);
    EXPECT_EQ(FrmNmRuvel->size(), QSize(800, 600));
    EXPECT_EQ(VnmUStrHeader(w)->refCnt, 1);  // lent, not taken
    VnmUStrRelease(w);
    VnmUStrRelease(h);
}

struct BadSizeCase {
    const char* name;
    const char16_t* width;
    const char16_t* height;
    const char* message;
};
void PrintTo(const BadSizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostBadSize : public HostLoad, public ::testing::WithParamInterface<BadSizeCase> { };

TEST_P(HostBadSize, EndsWithTheConversionErrorAndResizesNothing)
{
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    // Sets a known size first, so the two later size checks can tell that a failed conversion
    // changed neither width nor height.
    CambiarTamano(640, 480);
    const QString width = QString::fromUtf16(GetParam().width);
    const QString height = QString::fromUtf16(GetParam().height);

    try {
        // The form in the namespace lets the conversion error out to a C++ caller. The exported
        // function called further down has to turn the same error into text.
        CNmRuvel::CambiarTamanoW(width, height);
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().message));
    }
    EXPECT_EQ(FrmNmRuvel->size(), QSize(640, 480));

    // The C form reports the same error on standard error, and lets no exception out.
    VnmUString w = VnmUStrNew(GetParam().width, int32_t(width.size()));
    // Created from a pointer and an explicit length, which is 0 for the EmptyText case.
    VnmUString h = VnmUStrNew(GetParam().height, int32_t(height.size()));
    ::testing::internal::CaptureStderr();
    CambiarTamanoW(w, h);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(GetParam().message) + "\n");
    EXPECT_EQ(FrmNmRuvel->size(), QSize(640, 480));
    VnmUStrRelease(w);
    VnmUStrRelease(h);
}

// FirstConvertedFirst has two bad texts and must name the width. 2147483648 is one more than a
// 32-bit signed integer can hold. The last two are 2^64 + 1000 and 2^64 + 100 in hexadecimal:
// arithmetic that wrapped at 64 bits would read them as the plausible sizes 1000 and 100, so
// overflow has to be noticed during the conversion.
INSTANTIATE_TEST_SUITE_P(
    Host, HostBadSize,
    ::testing::Values(BadSizeCase {"SecondNotANumber", u"800", u"abc", "'abc' no es un valor entero válido"},
                      BadSizeCase {"FirstConvertedFirst", u"x1", u"y2", "'x1' no es un valor entero válido"},
                      BadSizeCase {"EmptyText", u"800", u"", "'' no es un valor entero válido"},
                      BadSizeCase {"Decimal", u"800.5", u"600", "'800.5' no es un valor entero válido"},
                      BadSizeCase {"TooLarge", u"800", u"2147483648", "'2147483648' no es un valor entero válido"},
                      BadSizeCase {"WrapsPast64Bits", u"18446744073709552616", u"600",
                                   "'18446744073709552616' no es un valor entero válido"},
                      BadSizeCase {"HexWrapsPast64Bits", u"800", u"0x10000000000000064",
                                   "'0x10000000000000064' no es un valor entero válido"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostLoad, IdentityAnswersTheSameBeforeDuringAndAfterALoad)
{
    // Run at three moments with the same expectations, because a host may ask for the identity
    // before it loads the module and after it has unloaded it.
    auto check = [](const char* when) {
        const VnmWideChar* a = nullptr;
        const VnmWideChar* b = nullptr;
        getServerGuidNetW(&a);
        getServerGuidNetW(&b);
        // Two calls give the same pointer, and it is the module's own constant. The caller
        // therefore receives a view that must not be freed, unlike the strings in the loop below.
        EXPECT_EQ(a, b) << when;
        EXPECT_EQ(a, CNmRuvel::ServerGuidNet) << when;
        EXPECT_EQ(QString::fromUtf16(a), QStringLiteral("{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}")) << when;
        getServerNameNetW(&a);
        EXPECT_EQ(QString::fromUtf16(a), QStringLiteral("VNmRuvelBD.VNmRuvel")) << when;
        getServerPublicTW(&a);
        EXPECT_EQ(QString::fromUtf16(a), QStringLiteral(VNM_PUBLIC_KEY_TOKEN)) << when;
        // Checks the form as well as the value: sixteen lower-case hexadecimal digits and nothing
        // around them.
        EXPECT_TRUE(QString::fromUtf16(a).contains(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")))) << when;
        // Walks through the functions that return system strings. The empty u literal in front of
        // the macro joins with it and makes the whole text a 16-bit one, the same type as the
        // other two rows.
        for (auto [fn, text] : {std::pair {&getServerGuidNet, u"{8E6D5C5E-5103-45B2-AB9A-A3831E1E16DD}"},
                                std::pair {&getServerNameNet, u"VNmRuvelBD.VNmRuvel"},
                                std::pair {&getServerPublicT, u"" VNM_PUBLIC_KEY_TOKEN}}) {
            // Each of these calls hands over a string that the caller owns, so it is freed after
            // the comparison. The length comes from the string's own header, which would reveal
            // extra characters that a search for the ending zero would miss.
            BSTR s = fn();
            EXPECT_EQ(QString::fromUtf16(s, VnmSysStringLen(s)), QString::fromUtf16(text)) << when;
            VnmSysFreeString(s);
        }
    };
    check("before a load");
    ASSERT_NE(LoadW(LoadArgs {}), VnmWindowHandle(0));
    check("while loaded");
    VNuUnLoadDll();
    check("after the unload");
    // Asking for the identity must not create any of the module's objects.
    EXPECT_EQ(Application->ComponentCount(), 0);
}

}  // namespace

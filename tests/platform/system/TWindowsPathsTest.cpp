/*
 * Checks how TWindowsPaths turns a Windows path on drive C: into a path below a host directory,
 * and which paths it refuses with EInOutError. The fixture points VNMRUVEL_DRIVE_C at a temporary
 * tree holding a few known entries, and two tables then run one Map call per row against that
 * tree. The last two tests need no tree: they set the environment themselves and look at how the
 * root is chosen. The environment belongs to the whole process, so a SavedVariable is constructed
 * before a variable is changed.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/system/TWindowsPaths.h"
#include "SavedVariable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TWindowsPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no row is mapped against a
        // half-built tree.
        ASSERT_TRUE(FRoot.isValid());
        qputenv("VNMRUVEL_DRIVE_C", FRoot.path().toUtf8());
        QDir root(FRoot.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("VELKOR/Version")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("Integracion")));
        // These two names differ only in case, so they are separate directories only on a
        // case-sensitive file system. The Dup and DUP rows of the mapping table need both.
        ASSERT_TRUE(root.mkpath(QStringLiteral("Dup")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("DUP")));
        QFile ini(FRoot.filePath(QStringLiteral("VELKOR/Version/Textos.ini")));
        // Opening for writing is enough to create the file. It stays empty, and the QFile
        // destructor closes it.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }

    QString Root() const { return FRoot.path(); }

    // Declared before FRoot, so it is constructed before SetUp changes the variable and destroyed
    // after the temporary directory has been removed.
    SavedVariable FSaved {"VNMRUVEL_DRIVE_C"};
    QTemporaryDir FRoot;
};

struct MappingRow {
    const char* name;
    const char* windowsPath;
    const char* expected;  // relative to the root; "" is the root itself
    friend void PrintTo(const MappingRow& row, std::ostream* os) { *os << row.name; }
};

class TWindowsPathsMapping : public TWindowsPathsTest, public ::testing::WithParamInterface<MappingRow> { };

TEST_P(TWindowsPathsMapping, MapsUnderTheRootOfDriveC)
{
    const MappingRow& row = GetParam();
    const QString relative = QString::fromUtf8(row.expected);
    // The root is expected without a trailing slash, so an empty `expected` must not go through
    // the concatenation, which would give Root() plus "/".
    const QString expected = relative.isEmpty() ? Root() : Root() + QLatin1Char('/') + relative;
    EXPECT_EQ(expected, TWindowsPaths::Map(QString::fromUtf8(row.windowsPath)));
}

// Components are matched one at a time. In C:\Velkor\Duvo\nm\wrk\MailLog.txt, Velkor finds VELKOR,
// Duvo finds nothing, and the rest stays as written. C:\dup\x has no exact match but two variants:
// DUP wins over Dup because U (0x55) sorts before u (0x75). Repeated separators collapse, yet a
// single one at the end of a folder is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, TWindowsPathsMapping,
    ::testing::Values(MappingRow {"ExactCase", R"(C:\VELKOR\Version\Textos.ini)", "VELKOR/Version/Textos.ini"},
                      MappingRow {"OtherCaseFindsTheExistingEntries", R"(C:\Velkor\VERSION\textos.INI)",
                                  "VELKOR/Version/Textos.ini"},
                      MappingRow {"MissingPartKeptAsWritten", R"(C:\Velkor\Duvo\nm\wrk\MailLog.txt)",
                                  "VELKOR/Duvo/nm/wrk/MailLog.txt"},
                      MappingRow {"FolderKeepsItsTrailingSeparator", R"(C:\Integracion\)", "Integracion/"},
                      MappingRow {"FileInFolderOfOtherCase", R"(C:\INTEGRACION\carta.pdf)", "Integracion/carta.pdf"},
                      MappingRow {"LowerCaseDrive", R"(c:\integracion\carta.pdf)", "Integracion/carta.pdf"},
                      MappingRow {"ForwardSlashes", "C:/VELKOR/Version/Textos.ini", "VELKOR/Version/Textos.ini"},
                      MappingRow {"DoubledSeparators", R"(C:\\VELKOR\\\Version)", "VELKOR/Version"},
                      MappingRow {"DotComponentsSkipped", R"(C:\.\VELKOR\.\Version)", "VELKOR/Version"},
                      MappingRow {"DriveRoot", R"(C:\)", ""}, MappingRow {"BareDrive", "C:", ""},
                      MappingRow {"NothingExists", R"(C:\Nuevo\Archivo.txt)", "Nuevo/Archivo.txt"},
                      MappingRow {"ExactMatchWinsOverCaseVariant", R"(C:\Dup\x)", "Dup/x"},
                      MappingRow {"CaseVariantsFirstInCodePointOrder", R"(C:\dup\x)", "DUP/x"}),
    [](const ::testing::TestParamInfo<MappingRow>& info) { return std::string(info.param.name); });

struct RefusalRow {
    const char* name;
    const char* windowsPath;
    // The whole text is compared, including the path quoted exactly as the caller wrote it.
    const char* message;
    friend void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }
};

class TWindowsPathsRefusal : public TWindowsPathsTest, public ::testing::WithParamInterface<RefusalRow> { };

TEST_P(TWindowsPathsRefusal, RaisesInOutError)
{
    const RefusalRow& row = GetParam();
    try {
        const QString mapped = TWindowsPaths::Map(QString::fromUtf8(row.windowsPath));
        // Reached only when Map returns instead of throwing. An exception of another type leaves
        // the body and googletest reports it as a failure.
        ADD_FAILURE() << "mapped to " << mapped.toStdString();
    } catch (const EInOutError& e) {
        EXPECT_EQ(QString::fromUtf8(row.message), e.Message());
    }
}

// There are three different texts: no drive C: at the start, C: without a separator after it, and
// a ".." component. C:VELKOR is refused although the bare C: is accepted as the root in the
// mapping table.
INSTANTIATE_TEST_SUITE_P(
    Table, TWindowsPathsRefusal,
    ::testing::Values(
        RefusalRow {"OtherDrive", R"(D:\VELKOR\Version\Textos.ini)",
                    R"(La ruta "D:\VELKOR\Version\Textos.ini" no está en la unidad C:; solo se usa la unidad C:.)"},
        RefusalRow {"NetworkShare", R"(\\server\share\x.txt)",
                    R"(La ruta "\\server\share\x.txt" no está en la unidad C:; solo se usa la unidad C:.)"},
        RefusalRow {"NoDrive", R"(VELKOR\Version)",
                    R"(La ruta "VELKOR\Version" no está en la unidad C:; solo se usa la unidad C:.)"},
        RefusalRow {"Empty", "", R"(La ruta "" no está en la unidad C:; solo se usa la unidad C:.)"},
        RefusalRow {"DriveRelative", "C:VELKOR", R"(La ruta "C:VELKOR" no empieza en la carpeta raíz de C:.)"},
        RefusalRow {"ParentOfRoot", R"(C:\..\etc\passwd)",
                    R"(La ruta "C:\..\etc\passwd" contiene ".."; no puede salir de la unidad C:.)"},
        RefusalRow {"ParentInTheMiddle", R"(C:\VELKOR\..\..\x)",
                    R"(La ruta "C:\VELKOR\..\..\x" contiene ".."; no puede salir de la unidad C:.)"}),
    [](const ::testing::TestParamInfo<RefusalRow>& info) { return std::string(info.param.name); });

TEST(TWindowsPathsRoot, DefaultsUnderXdgDataHome)
{
    SavedVariable drive("VNMRUVEL_DRIVE_C");
    SavedVariable data("XDG_DATA_HOME");
    // The default applies only while this variable is absent, so it is removed rather than
    // replaced.
    qunsetenv("VNMRUVEL_DRIVE_C");
    qputenv("XDG_DATA_HOME", "/tmp/vnm-xdg-data");
    EXPECT_EQ(QStringLiteral("/tmp/vnm-xdg-data/vnmruvel/C"), TWindowsPaths::DriveCRoot());
    EXPECT_EQ(QStringLiteral("/tmp/vnm-xdg-data/vnmruvel/C/Integracion/"),
              TWindowsPaths::Map(QStringLiteral("C:\\Integracion\\")));
}

TEST(TWindowsPathsRoot, RelativeSettingIsMadeAbsolute)
{
    SavedVariable drive("VNMRUVEL_DRIVE_C");
    // Relative and with a trailing slash, to cover both adjustments: from a current directory
    // /work the expected root is /work/drive-c.
    qputenv("VNMRUVEL_DRIVE_C", "drive-c/");
    EXPECT_EQ(QDir::currentPath() + QStringLiteral("/drive-c"), TWindowsPaths::DriveCRoot());
}

}  // namespace

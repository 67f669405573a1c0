/*
 * Checks what TShellLauncher asks the desktop to do without starting a program. The fixture
 * installs two lambdas that log the URL or the command line and return a preset answer; a test
 * then calls OpenDocument or StartTextEditor and inspects the log. The installed launcher is
 * shared by the whole process, so each test has to hand back the one it found. A table covers how
 * the editor variable is split into a program and its arguments.
 */
#include "platform/system/TShellLauncher.h"

#include "SavedVariable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Entry i of programs and entry i of arguments belong to the same start.
struct LaunchRecord {
    QList<QUrl> urls;
    QStringList programs;
    QList<QStringList> arguments;
};

// Puts a recording launcher in place for the test and the real one back afterwards.
class TShellLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambdas capture this, so they must be out of place before the fixture is destroyed;
        // TearDown sees to that.
        FPrevious = TShellLauncher::SetLauncher(TShellLauncher::Launcher{
            [this](const QUrl& url) {
                FRecord.urls << url;
                return FAnswer;
            },
            [this](const QString& program, const QStringList& arguments) {
                FRecord.programs << program;
                FRecord.arguments << arguments;
                return FAnswer;
            }});
        // Without this, an editor set in the environment of the test run would change the outcome.
        qunsetenv("VNMRUVEL_EDITOR");
    }
    void TearDown() override { TShellLauncher::SetLauncher(FPrevious); }

    // A member is built before SetUp runs, so this one still sees the variable as it was before
    // qunsetenv.
    SavedVariable FSaved{"VNMRUVEL_EDITOR"};
    TShellLauncher::Launcher FPrevious;
    LaunchRecord FRecord;
    // Read at the time of the call, so a test can change it after SetUp.
    bool FAnswer = true;
};

TEST_F(TShellLauncherTest, OpenDocumentOpensTheLocalFileUrl)
{
    EXPECT_TRUE(TShellLauncher::OpenDocument(QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf")));
    ASSERT_EQ(1, FRecord.urls.size());
    // toString leaves blanks and accents readable; toLocalFile must give back the very path that
    // was passed.
    EXPECT_EQ(QStringLiteral("file:///tmp/C/Integracion/carta de aprobación.pdf"), FRecord.urls[0].toString());
    EXPECT_EQ(QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf"), FRecord.urls[0].toLocalFile());
    EXPECT_EQ(0, FRecord.programs.size());
}

TEST_F(TShellLauncherTest, OpenDocumentMakesARelativePathAbsolute)
{
    // Once the path is absolute, the leading dash can no longer be taken for an option by the
    // program that receives it.
    TShellLauncher::OpenDocument(QStringLiteral("-carta.pdf"));
    ASSERT_EQ(1, FRecord.urls.size());
    EXPECT_EQ(QDir::currentPath() + QStringLiteral("/-carta.pdf"), FRecord.urls[0].toLocalFile());
}

TEST_F(TShellLauncherTest, ReportsWhatTheLauncherReports)
{
    FAnswer = false;
    EXPECT_FALSE(TShellLauncher::OpenDocument(QStringLiteral("/tmp/x.pdf")));
    EXPECT_FALSE(TShellLauncher::StartTextEditor(QStringLiteral("/tmp/x.txt")));
}

struct EditorRow {
    const char* name;
    const char* editorVariable;  // nullptr: not set
    const char* path;
    const char* program;
    QStringList arguments;
    // Lets gtest name the row in its output instead of dumping its bytes.
    friend void PrintTo(const EditorRow& row, std::ostream* os) { *os << row.name; }
};

class TShellLauncherEditor : public TShellLauncherTest, public ::testing::WithParamInterface<EditorRow> {};

TEST_P(TShellLauncherEditor, StartsTheEditorDetachedWithThePathAsOneArgument)
{
    const EditorRow& row = GetParam();
    // nullptr keeps the variable unset, as SetUp left it, while "" sets it to an empty value; both
    // rows expect xdg-open.
    if (row.editorVariable != nullptr) qputenv("VNMRUVEL_EDITOR", row.editorVariable);
    EXPECT_TRUE(TShellLauncher::StartTextEditor(QString::fromUtf8(row.path)));
    ASSERT_EQ(1, FRecord.programs.size());
    EXPECT_EQ(QString::fromUtf8(row.program), FRecord.programs[0]);
    EXPECT_EQ(row.arguments, FRecord.arguments[0]);
    EXPECT_EQ(0, FRecord.urls.size());
}

// The path is the last argument in each row. "gedit --new-window" gives the program gedit with two
// arguments, and quotes keep a blank inside the program name and are themselves dropped. The last
// row holds characters a shell would act on; they must arrive unchanged in a single argument.
INSTANTIATE_TEST_SUITE_P(
    Table, TShellLauncherEditor,
    ::testing::Values(
        EditorRow{"NotSetUsesXdgOpen", nullptr, "/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt", "xdg-open",
                  {QStringLiteral("/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt")}},
        EditorRow{"EmptyUsesXdgOpen", "", "/tmp/MailLog.txt", "xdg-open", {QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow{"ProgramOnly", "mousepad", "/tmp/MailLog.txt", "mousepad", {QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow{"ProgramWithArguments", "gedit --new-window", "/tmp/MailLog.txt", "gedit",
                  {QStringLiteral("--new-window"), QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow{"QuotedProgramWithBlank", R"("/opt/Mi Editor/editor" -n)", "/tmp/MailLog.txt",
                  "/opt/Mi Editor/editor", {QStringLiteral("-n"), QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow{"ShellCharactersStayInTheOneArgument", "kate", "/tmp/a b;$(touch x)'\"|.txt", "kate",
                  {QStringLiteral("/tmp/a b;$(touch x)'\"|.txt")}}),
    [](const ::testing::TestParamInfo<EditorRow>& info) { return std::string(info.param.name); });

TEST_F(TShellLauncherTest, SetLauncherReturnsTheOneItReplaces)
{
    int calls = 0;
    // The second function stays empty because no editor is started while this launcher is in
    // place.
    const TShellLauncher::Launcher counting{[&calls](const QUrl&) { return ++calls > 0; }, {}};
    const TShellLauncher::Launcher recording = TShellLauncher::SetLauncher(counting);
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/a.pdf"));
    // The counting lambda refers to the local variable calls, so it must be replaced before the
    // test returns.
    const TShellLauncher::Launcher back = TShellLauncher::SetLauncher(recording);
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/b.pdf"));
    back.OpenUrl(QUrl(QStringLiteral("file:///tmp/c.pdf")));
    // a.pdf and the direct call with c.pdf reach the counter; b.pdf goes to the recorder, which is
    // back in place by then.
    EXPECT_EQ(2, calls);
    ASSERT_EQ(1, FRecord.urls.size());
    EXPECT_EQ(QStringLiteral("/tmp/b.pdf"), FRecord.urls[0].toLocalFile());
}

}  // namespace

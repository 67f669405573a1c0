/*
 * Checks what TShellLauncher starts for documents, links, programs and the text editor, and what
 * it reports when nothing starts. Most tests swap in a launcher that notes the calls and returns a
 * chosen answer, so nothing is opened on the desktop. A second fixture uses the real launcher with
 * a PATH holding at most a recording program. Launcher, environment variables and PATH belong to
 * the whole process, so the fixtures change them in SetUp and put the previous launcher back in
 * TearDown.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/system/TShellLauncher.h"

#include "SavedVariable.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

// What the recording launcher was asked to do, in order of call. Entry i of arguments belongs to
// entry i of programs.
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
        // The functions capture this, so they must not outlive the fixture. TearDown takes them
        // out before the object is destroyed.
        FPrevious = TShellLauncher::SetLauncher(
            TShellLauncher::Launcher {[this](const QUrl& url) {
                                          FRecord.urls << url;
                                          return FAnswer;
                                      },
                                      [this](const QString& program, const QStringList& arguments) {
                                          FRecord.programs << program;
                                          FRecord.arguments << arguments;
                                          return FAnswer;
                                      }});
        // A value set in the environment of whoever runs the tests would change which program is
        // started.
        qunsetenv("VNMRUVEL_EDITOR");
    }
    void TearDown() override { TShellLauncher::SetLauncher(FPrevious); }

    SavedVariable FSaved {"VNMRUVEL_EDITOR"};
    TShellLauncher::Launcher FPrevious;
    LaunchRecord FRecord;
    // What both recording functions return. With false, TShellLauncher has to act as if nothing
    // could be started.
    bool FAnswer = true;
};

TEST_F(TShellLauncherTest, OpenDocumentOpensTheLocalFileUrl)
{
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf"));
    ASSERT_EQ(1, FRecord.urls.size());
    EXPECT_EQ(QStringLiteral("file:///tmp/C/Integracion/carta de aprobación.pdf"), FRecord.urls[0].toString());
    EXPECT_EQ(QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf"), FRecord.urls[0].toLocalFile());
    EXPECT_EQ(0, FRecord.programs.size());
}

TEST_F(TShellLauncherTest, OpenDocumentMakesARelativePathAbsolute)
{
    // Without a folder in front, a name starting with a dash could be taken for an option by the
    // program that receives it.
    TShellLauncher::OpenDocument(QStringLiteral("-carta.pdf"));
    ASSERT_EQ(1, FRecord.urls.size());
    EXPECT_EQ(QDir::currentPath() + QStringLiteral("/-carta.pdf"), FRecord.urls[0].toLocalFile());
}

struct FailureRow {
    const char* name;
    const char* editorVariable;  // nullptr: not set
    // A function, so that the call happens inside the try of the test and not while the table is
    // being built.
    std::function<void()> action;
    const char* message;
    friend void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }
};

class TShellLauncherFailure : public TShellLauncherTest, public ::testing::WithParamInterface<FailureRow> { };

TEST_P(TShellLauncherFailure, NamesWhatIsMissingWhenNothingStarts)
{
    FAnswer = false;
    if (GetParam().editorVariable != nullptr) qputenv("VNMRUVEL_EDITOR", GetParam().editorVariable);
    try {
        GetParam().action();
        // Reached only when the action returned normally, which would hide the failed start from
        // the user.
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(QString::fromUtf8(GetParam().message), e.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TShellLauncherFailure,
    ::testing::Values(
        FailureRow {
            "Document", nullptr, [] { TShellLauncher::OpenDocument(QStringLiteral("/tmp/C/Integracion/carta.pdf")); },
            "No se pudo abrir el documento \"/tmp/C/Integracion/carta.pdf\": no se encontró el programa \"xdg-open\", "
            "que abre los documentos y enlaces con el programa asociado a su tipo. Instale el paquete xdg-utils."},
        FailureRow {
            "Link", nullptr, [] { TShellLauncher::OpenUrl(QUrl(QStringLiteral("https://suite.example/a b"))); },
            "No se pudo abrir el enlace \"https://suite.example/a%20b\": no se encontró el programa \"xdg-open\", "
            "que abre los documentos y enlaces con el programa asociado a su tipo. Instale el paquete xdg-utils."},
        FailureRow {
            "MailLogWithTheOpener", nullptr,
            [] { TShellLauncher::StartTextEditor(QStringLiteral("/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt")); },
            "No se pudo abrir \"/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt\" en el editor de textos: no se encontró el "
            "programa \"xdg-open\". Instale el paquete xdg-utils o indique el editor en VNMRUVEL_EDITOR."},
        FailureRow {
            "MailLogWithTheEditorSet", "mousepad --line 1",
            [] { TShellLauncher::StartTextEditor(QStringLiteral("/tmp/MailLog.txt")); },
            "No se pudo abrir \"/tmp/MailLog.txt\" en el editor de textos: no se encontró el programa \"mousepad\". "
            "Revise el editor indicado en VNMRUVEL_EDITOR."},
        FailureRow {"Program", nullptr,
                    [] {
                        // The last argument is a purpose that completes the sentence after "para"
                        // in the message.
                        TShellLauncher::StartProgram(QStringLiteral("/opt/velkor/velkor-host"), {},
                                                     QStringLiteral("abrir \"VBiEmple.vrlx\""));
                    },
                    "No se pudo iniciar \"/opt/velkor/velkor-host\" para abrir \"VBiEmple.vrlx\"."}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

// The real launcher, with a PATH of the test's own: a recording stand-in for the desktop's opener,
// or none.
class TShellLauncherReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FBin.isValid());
        // A Launcher with neither function set makes TShellLauncher start programs in its own way.
        FPrevious = TShellLauncher::SetLauncher({});
        // The temporary folder is the whole PATH, so an xdg-open installed on the machine is not
        // found, and the tests decide whether there is one.
        qputenv("PATH", FBin.path().toUtf8());
        qunsetenv("VNMRUVEL_EDITOR");
    }
    void TearDown() override { TShellLauncher::SetLauncher(FPrevious); }

    void InstallOpener()
    {
        // QFile::copy keeps the permissions, so the copy can be executed like the original.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VNM_RECORDING_PROGRAM), FBin.filePath(QStringLiteral("xdg-open"))));
    }
    // What the stand-in was started with, once it has written it.
    QStringList Recorded() const
    {
        QFile file(FBin.filePath(QStringLiteral("xdg-open.args")));
        // The program runs on its own and nothing signals its end, so the test looks for its file
        // up to 200 times, 50 ms apart, which makes 10 seconds at most.
        for (int i = 0; i < 200 && !file.exists(); ++i) QThread::msleep(50);
        // The file exists from the moment it is created, maybe before its text is written; the
        // extra pause gives the program time to finish.
        QThread::msleep(50);
        // The marker matches no expected argument list, so the comparison fails with a readable
        // reason.
        if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<not started>")};
        // The file holds one argument per line. Skipping empty parts drops the piece after the
        // last line break, but an empty argument would vanish too.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    SavedVariable FPath {"PATH"};
    SavedVariable FEditor {"VNMRUVEL_EDITOR"};
    QTemporaryDir FBin;
    TShellLauncher::Launcher FPrevious;
};

TEST_F(TShellLauncherReal, TheDesktopsOpenerGetsTheDocumentsPath)
{
    InstallOpener();
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf"));
    EXPECT_EQ(QStringList {QStringLiteral("/tmp/C/Integracion/carta de aprobación.pdf")}, Recorded());
}

TEST_F(TShellLauncherReal, WithoutTheDesktopsOpenerTheDocumentAndTheMailLogSayWhatIsMissing)
{
    // EXPECT_THROW looks at the type alone, so the inner handler checks the message and throws
    // again to let the macro see the exception.
    EXPECT_THROW(
        {
            try {
                TShellLauncher::OpenDocument(QStringLiteral("/tmp/carta.pdf"));
            } catch (const EInOutError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("no se encontró el programa \"xdg-open\"")))
                    << e.Message().toStdString();
                throw;
            }
        },
        EInOutError);
    // InstallOpener was not called, so the PATH folder is empty and the editor's fallback to
    // xdg-open fails as well.
    EXPECT_THROW(TShellLauncher::StartTextEditor(QStringLiteral("/tmp/MailLog.txt")), EInOutError);
}

struct EditorRow {
    const char* name;
    const char* editorVariable;  // nullptr: not set
    const char* path;
    const char* program;
    QStringList arguments;
    friend void PrintTo(const EditorRow& row, std::ostream* os) { *os << row.name; }
};

class TShellLauncherEditor : public TShellLauncherTest, public ::testing::WithParamInterface<EditorRow> { };

TEST_P(TShellLauncherEditor, StartsTheEditorDetachedWithThePathAsOneArgument)
{
    const EditorRow& row = GetParam();
    // SetUp has already cleared the variable, so a null here leaves it unset, while "" sets it to
    // an empty value.
    if (row.editorVariable != nullptr) qputenv("VNMRUVEL_EDITOR", row.editorVariable);
    TShellLauncher::StartTextEditor(QString::fromUtf8(row.path));
    ASSERT_EQ(1, FRecord.programs.size());
    EXPECT_EQ(QString::fromUtf8(row.program), FRecord.programs[0]);
    EXPECT_EQ(row.arguments, FRecord.arguments[0]);
    EXPECT_EQ(0, FRecord.urls.size());
}

// An empty variable counts as unset. Quotes hold a program path with blanks together and are
// removed, and the file's path comes last, after the arguments in the variable. In the last row,
// no shell reads the command, so $(touch x) stays plain text within a single argument.
INSTANTIATE_TEST_SUITE_P(
    Table, TShellLauncherEditor,
    ::testing::Values(
        EditorRow {"NotSetUsesXdgOpen",
                   nullptr,
                   "/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt",
                   "xdg-open",
                   {QStringLiteral("/tmp/C/Velkor/Duvo/nm/wrk/MailLog.txt")}},
        EditorRow {"EmptyUsesXdgOpen", "", "/tmp/MailLog.txt", "xdg-open", {QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow {"ProgramOnly", "mousepad", "/tmp/MailLog.txt", "mousepad", {QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow {"ProgramWithArguments",
                   "gedit --new-window",
                   "/tmp/MailLog.txt",
                   "gedit",
                   {QStringLiteral("--new-window"), QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow {"QuotedProgramWithBlank",
                   R"("/opt/Mi Editor/editor" -n)",
                   "/tmp/MailLog.txt",
                   "/opt/Mi Editor/editor",
                   {QStringLiteral("-n"), QStringLiteral("/tmp/MailLog.txt")}},
        EditorRow {"ShellCharactersStayInTheOneArgument",
                   "kate",
                   "/tmp/a b;$(touch x)'\"|.txt",
                   "kate",
                   {QStringLiteral("/tmp/a b;$(touch x)'\"|.txt")}}),
    [](const ::testing::TestParamInfo<EditorRow>& info) { return std::string(info.param.name); });

TEST_F(TShellLauncherTest, SetLauncherReturnsTheOneItReplaces)
{
    int calls = 0;
    // Counts calls and reports success. The second function is left empty, as this test starts no
    // program.
    const TShellLauncher::Launcher counting {[&calls](const QUrl&) { return ++calls > 0; }, {}};
    const TShellLauncher::Launcher recording = TShellLauncher::SetLauncher(counting);
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/a.pdf"));
    // Puts the recording launcher back and receives the counting one, so b.pdf goes to the record.
    const TShellLauncher::Launcher back = TShellLauncher::SetLauncher(recording);
    TShellLauncher::OpenDocument(QStringLiteral("/tmp/b.pdf"));
    // Calling the returned launcher directly shows that it is the counting one: a.pdf and c.pdf
    // make the two calls.
    back.OpenUrl(QUrl(QStringLiteral("file:///tmp/c.pdf")));
    EXPECT_EQ(2, calls);
    ASSERT_EQ(1, FRecord.urls.size());
    EXPECT_EQ(QStringLiteral("/tmp/b.pdf"), FRecord.urls[0].toLocalFile());
}

}  // namespace

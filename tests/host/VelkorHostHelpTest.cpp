// velkor-host answers --help and --version on a machine without a display.

#include "support/QtPrinters.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Starts the built velkor-host as a child process with one option, and checks that it ends
// normally with exit code 0 and prints the expected line. Each row gives an option and the
// beginning of that line.
struct TextOptionRow {
    const char* name;
    const char* option;
    const char* printedLine;  // how one line of what it prints begins, blanks simplified
    friend void PrintTo(const TextOptionRow& row, std::ostream* os) { *os << row.name; }
};

class VelkorHostWithoutDisplay : public ::testing::TestWithParam<TextOptionRow> { };

TEST_P(VelkorHostWithoutDisplay, PrintsTheTextAndEndsWell)
{
    // A copy: removing names from it changes the child's environment and not that of the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a preset such as "offscreen" would hide that the program
    // needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(VNM_VELKOR_HOST), {QString::fromLatin1(GetParam().option)});
    // Also false when the program could not be started; errorString() then tells why.
    ASSERT_TRUE(host.waitForFinished(60000)) << host.errorString().toStdString();
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(QProcess::NormalExit, host.exitStatus()) << err.toStdString();
    EXPECT_EQ(0, host.exitCode()) << err.toStdString();
    QStringList lines;
    // Blanks are simplified so that the column padding of the help text does not matter.
    for (const QString& line : QString::fromUtf8(host.readAllStandardOutput()).split(u'\n')) lines << line.simplified();
    const QString begins = QString::fromUtf8(GetParam().printedLine);
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(begins); }))
        << lines.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Host, VelkorHostWithoutDisplay,
                         ::testing::Values(TextOptionRow {"Help", "--help", "--database <archivo> Archivo SQLite"},
                                           TextOptionRow {"Version", "--version", "velkor-host 1.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Qt's own texts follow the user's locale: the probe makes the module's Qt application object in
// a process started with that locale and prints what the clerk would read.

#include "support/QtPrinters.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct LanguageRow {
    const char* name;
    const char* locale;
    // The probe's output lines in the order it prints them, so a reordered button fails the test
    // as well as a wrong text.
    QStringList printed;
    friend void PrintTo(const LanguageRow& row, std::ostream* os) { *os << row.name; }
};

class QtLanguage : public ::testing::TestWithParam<LanguageRow> { };

TEST_P(QtLanguage, MessageBoxAndDialogButtonsSpeakTheLanguageOfTheLocale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed so that the settings of the machine running the test cannot take part. LC_ALL
    // overrides LANG and the LC_ variables, but LANGUAGE is a separate list of preferred
    // languages.
    for (const char* name : {"LANG", "LANGUAGE", "LC_MESSAGES", "LC_CTYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(GetParam().locale));
    // Lets the probe create its widgets on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(VNM_QT_LANGUAGE_PROBE), {});
    // False when the probe could not start as well as when it is still running after 60 seconds;
    // errorString() tells which.
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
    ASSERT_EQ(0, probe.exitCode()) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(GetParam().printed, QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
}

// The first box gives Yes, No, Cancel and Answer, the second gives OK. Answer is the same in both
// rows because it names the modal result, not a text from Qt.
INSTANTIATE_TEST_SUITE_P(
    Ui, QtLanguage,
    ::testing::Values(LanguageRow {"ColombianSpanish",
                                   "es_CO.UTF-8",
                                   {"Yes=&Sí", "No=&No", "Cancel=Cancelar", "Answer=mrYes", "OK=Aceptar",
                                    "FileDialog=&Guardar", "FileDialog=Cancelar", "PrintDialogTitle=Imprimir"}},
                      LanguageRow {"CLocale",
                                   "C.UTF-8",
                                   {"Yes=&Yes", "No=&No", "Cancel=Cancel", "Answer=mrYes", "OK=OK", "FileDialog=&Save",
                                    "FileDialog=Cancel", "PrintDialogTitle=Print"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The preview window's functions as the clerk uses them: modal over the rest of the program,
// page setup, saving and opening a prepared report, the PDF export with and without its
// settings, the outline. Modal questions are answered through the application object's hooks.

#include "ReportFixture.h"

#include "platform/report/TReportPageSetupDialog.h"
#include "platform/report/TReportPreview.h"
#include "platform/report/TfrxExportDialog.h"
#include "platform/runtime/Exceptions.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonParseError>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>

namespace {

QString PdfInfo(const QString& path, const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(-1);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
    return QStringLiteral("<none>");
}

QString PdfText(const QString& path)
{
    QProcess p;
    // The "-" sends the text to standard output instead of to a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened gives "<missing>" and not an empty array, so it cannot be taken for
// an empty file.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Finds a button by its object name, so the names in the tests are tied to those in the forms.
// EXPECT is used because an ASSERT can only stand in a function that returns void.
QPushButton* Button(QWidget* w, const char* name)
{
    QPushButton* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, b) << name;
    return b;
}

}  // namespace

// Answers the modal forms: the preview with `InPreview`, the dialogs it opens with `InDialog`;
// message boxes are collected.
class PreviewTest : public ReportTest {
protected:
    // Replaces the modal loop by direct calls: a form that would wait for the clerk is handed to
    // the test's function and its result is returned at once. A click that opens a dialog has
    // therefore run to its end when `click()` returns, and the tests can read the outcome on the
    // next line.
    void SetUp() override
    {
        ReportTest::SetUp();
        report.PdfExport = &pdf;
        Application->OnShowModal = [this](TForm& form) -> TModalResult {
            // The preview is told apart by its type; any other form counts as a dialog and its
            // name is noted, so a test can also check that none was opened.
            if (auto* preview = dynamic_cast<TReportPreview*>(&form)) {
                ++previews;
                if (InPreview) InPreview(*preview);
                return mrCancel;
            }
            dialogs << form.Name;
            // A test that sets no answer cancels the dialog.
            return InDialog ? InDialog(form) : mrCancel;
        };
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown << message;
            return mrOk;
        };
    }
    // Both functions hold `this`, and the application object may outlive the fixture, so they are
    // taken off before the fixture goes.
    void TearDown() override
    {
        Application->OnShowModal = nullptr;
        Application->OnMessageDlg = nullptr;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    TfrxPDFExport pdf;
    // Runs in place of the preview's modal loop; no events are processed for it, so a test drives
    // the window by calling its methods and clicking its buttons.
    std::function<void(TReportPreview&)> InPreview;
    std::function<TModalResult(TForm&)> InDialog;
    int previews = 0;
    QStringList dialogs;
    // Texts of the message boxes in the order they came. Many tests compare it with an empty list
    // to show that nothing was reported.
    QStringList shown;
};

TEST_F(PreviewTest, ThePreviewIsApplicationModalSoTheMainWindowTakesNoClick)
{
    Application->OnShowModal = nullptr;  // the real modal loop
    QWidget main;
    main.setWindowTitle(QStringLiteral("Ventana principal"));
    auto* other = new QPushButton(QStringLiteral("Otra acción"), &main);
    int clicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++clicks; });
    main.resize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // A click as the window system delivers it, so that a modal window can block it.
    auto click = [&] {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, other->mapTo(&main, other->rect().center()));
    };
    click();
    ASSERT_EQ(1, clicks);  // the click reaches the window while no preview is up

    bool checked = false;
    // Becomes null by itself when the preview is destroyed, which is how the test sees the release
    // after closing.
    QPointer<TReportPreview> seen;
    // Queued before ShowReport is called, because that call does not return until the preview is
    // closed. The function then runs from inside the modal loop, where the preview exists.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            seen = report.Preview();
            ASSERT_NE(nullptr, seen.data());
            checked = true;
            EXPECT_TRUE(seen->isVisible());
            EXPECT_EQ(Qt::ApplicationModal, seen->windowModality());
            EXPECT_EQ(static_cast<QWidget*>(seen.data()), QApplication::activeModalWidget());
            click();
            EXPECT_EQ(1, clicks) << "the main window took a click under the preview";
            // Ends the modal loop; without it ShowReport would not return.
            Button(seen, "btnCerrar")->click();
        },
        Qt::QueuedConnection);
    report.ShowReport(true);
    // Shows that the queued function found the preview; otherwise its checks could have been
    // skipped unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(seen.isNull());  // released when closed
    EXPECT_EQ(nullptr, report.Preview());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    click();
    // One click before, none counted under the preview, one after: the main window is usable again
    // once the preview is gone.
    EXPECT_EQ(2, clicks);
}

// One run of the page setup: what is set in the dialog, how it is closed, and what the dump of the
// pages must hold afterwards. The name also becomes part of the test's name, so it has only
// letters and digits.
struct SetupCase {
    const char* name;
    std::function<void(TReportPageSetupDialog&)> answer;  // what the clerk sets
    TModalResult result;
    const char* firstPage;  // the dump's first line afterwards
    int pages;
    const char* firstRecord;  // the dump's line of the first record
};

// GoogleTest finds this by the type of the argument and prints the name of the case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewPageSetupTest : public PreviewTest, public ::testing::WithParamInterface<SetupCase> { };

TEST_P(PreviewPageSetupTest, ThePagesArePreparedAgainWithTheNewPage)
{
    QString before, after;
    int pagesAfter = -1;
    // The dialog must open with the page of the layout: Letter, upright, 10 mm on the left. Only
    // then is the case's answer applied.
    InDialog = [&](TForm& form) {
        auto& dialog = dynamic_cast<TReportPageSetupDialog&>(form);
        EXPECT_EQ(QStringLiteral("Carta (215,9 x 279,4 mm)"), dialog.cmbPapel->currentText());
        EXPECT_TRUE(dialog.rbVertical->isChecked());
        EXPECT_EQ(10.0, dialog.spnIzquierdo->value());
        GetParam().answer(dialog);
        // An accepted case goes through the dialog's own Aceptar, so the result is the one the
        // dialog sets. A cancelled case changes the controls too but skips Aceptar, and those
        // changes must have no effect.
        if (GetParam().result == mrOk) dialog.Aceptar();
        return GetParam().result == mrOk ? dialog.ModalResult() : GetParam().result;
    };
    InPreview = [&](TReportPreview& preview) {
        before = preview.Pages().Dump();
        // Page setup is opened from the second page, so the new preparation does not start from a
        // preview still on its first page.
        preview.NextPage();
        Button(&preview, "btnConfigurarPagina")->click();
        after = preview.Pages().Dump();
        pagesAfter = preview.PageCount();
        EXPECT_EQ(after, report.PreparedPages().Dump());  // what print and export take
    };
    report.ShowReport(true);
    EXPECT_EQ(QStringList {"frxPageSetup"}, dialogs);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QString::fromUtf8(GetParam().firstPage), after.section(u'\n', 0, 0));
    EXPECT_EQ(GetParam().pages, pagesAfter);
    const QStringList lines = after.split(u'\n');
    // The record is looked up by its text because its place in the dump can differ from case to
    // case. The ASSERT below has to come before the iterator is used.
    const auto record = std::find_if(lines.begin(), lines.end(),
                                     [](const QString& l) { return l.contains("Solicitud 101"); });
    ASSERT_NE(lines.end(), record);
    EXPECT_EQ(QString::fromUtf8(GetParam().firstRecord), *record);
    if (GetParam().result != mrOk) {
        EXPECT_EQ(before, after);
    }
    // The layout keeps its own page for the next showing.
    EXPECT_EQ(roPortrait, report.Layout.Page.Orientation);
    // The A4 case sets this margin to 25 and the landscape case turns the page; neither may reach
    // the layout, only the prepared pages.
    EXPECT_EQ(10.0, report.Layout.Page.LeftMargin);
    EXPECT_EQ(215.9, report.Layout.Page.PaperWidth);
}

// Landscape swaps 215.9 x 279.4 and the lower page needs five pages instead of three. In the A4
// case the left margin goes from 10 to 25 and the top one to 20, so the first record moves from
// 10, 35 to 25, 45. The cancelled case makes the landscape change and must still show the old
// page.
INSTANTIATE_TEST_SUITE_P(
    Setup, PreviewPageSetupTest,
    ::testing::Values(
        SetupCase {"Landscape", [](TReportPageSetupDialog& d) { d.rbHorizontal->setChecked(true); }, mrOk,
                   "1 page 279.40 215.90", 5, "1 text 10.00 35.00 30.00 4.00 Arial/11 LT \"Solicitud 101\""},
        SetupCase {"A4WithMargins",
                   [](TReportPageSetupDialog& d) {
                       d.cmbPapel->setCurrentIndex(d.cmbPapel->findText(QStringLiteral("A4 (210 x 297 mm)")));
                       d.spnIzquierdo->setValue(25);
                       d.spnSuperior->setValue(20);
                   },
                   mrOk, "1 page 210.00 297.00", 3, "1 text 25.00 45.00 30.00 4.00 Arial/11 LT \"Solicitud 101\""},
        SetupCase {"Cancelled", [](TReportPageSetupDialog& d) { d.rbHorizontal->setChecked(true); }, mrCancel,
                   "1 page 215.90 279.40", 3, "1 text 10.00 35.00 30.00 4.00 Arial/11 LT \"Solicitud 101\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The margins take 80 + 70 = 150 mm. An A5 page on its side is 210 wide and leaves 60; upright it
// is 148 wide and leaves nothing. The same dialog is accepted twice, so the only thing that
// differs between the two calls is the orientation.
TEST_F(PreviewTest, MarginsThatLeaveNoRoomAreRefusedAndTheDialogStaysOpen)
{
    TReportPageSetupDialog dialog;
    dialog.Cargar(report.Layout.Page);
    dialog.cmbPapel->setCurrentIndex(dialog.cmbPapel->findText(QStringLiteral("A5 (148 x 210 mm)")));
    dialog.spnIzquierdo->setValue(80);
    dialog.spnDerecho->setValue(70);
    dialog.rbHorizontal->setChecked(true);  // 210 wide: still room
    dialog.Aceptar();
    EXPECT_EQ(QStringList(), shown);
    dialog.rbVertical->setChecked(true);  // 148 wide: none
    dialog.Aceptar();
    EXPECT_EQ(QStringList {QStringLiteral("Los márgenes no dejan espacio para imprimir en la página.")}, shown);
}

TEST_F(PreviewTest, ASavedReportOpensAgainExactlyAsItWas)
{
    const QString path = Path("pagos.vrp");
    // Tells the file name question which direction to expect; it is set just before each click, so
    // a save that asked for a file to open would fail.
    bool saving = true;
    report.OnAskReportFileName = [&](bool forSaving) {
        EXPECT_EQ(saving, forSaving);
        return path;
    };
    QString saved;
    InPreview = [&](TReportPreview& preview) {
        saved = preview.Pages().Dump();
        saving = true;
        Button(&preview, "btnGuardar")->click();
    };
    report.ShowReport(true);
    ASSERT_TRUE(Bytes(path).contains("\"format\": \"vnm-prepared-report\""));

    // Other data now; the file brings back the pages of then, with their picture.
    pagos.SetFilter(QStringLiteral("MES_PAGO = 1"));
    pagos.SetFiltered(true);
    QString opened, printedDump;
    InPreview = [&](TReportPreview& preview) {
        EXPECT_EQ(1, preview.PageCount());
        saving = false;
        preview.LastPage();
        Button(&preview, "btnAbrir")->click();
        opened = preview.Pages().Dump();
        EXPECT_EQ(0, preview.PageIndex());
        EXPECT_EQ(QStringLiteral("Página 1 de 3"), preview.PageText());
        // Taken while the preview is still up, after the file was opened, from the report and not
        // from the window.
        printedDump = report.PreparedPages().Dump();
    };
    report.ShowReport(true);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(saved, opened);
    EXPECT_EQ(saved, printedDump);  // print and export take the opened pages
    // The 80 x 40 pixel picture at 96 dpi is 21.17 x 10.58 mm, centred in its frame of 40 x 20 at
    // 10, 10: 10 + (40 - 21.17) / 2 = 19.42 and 10 + (20 - 10.58) / 2 = 14.71.
    EXPECT_TRUE(saved.contains(QStringLiteral("picture 10.00 10.00 40.00 20.00 image 19.42 14.71 21.17 10.58 80x40")));

    // What is drawn is the same too.
    TPreparedReport back;
    back.LoadFromFile(path);
    TPreparedReport fresh;
    // The filter has to go first, or the fresh report would have one page and not match the saved
    // one.
    pagos.SetFiltered(false);
    report.PrepareReport();
    fresh = report.PreparedPages();
    ASSERT_EQ(fresh.PageCount(), back.PageCount());
    const TPreparedItem& logo = back.Pages[0].Items[0];
    ASSERT_EQ(pkPicture, logo.Kind);
    // Both pictures are brought to one pixel format, since an image read back from a file may be
    // held in another one and would then compare as different.
    EXPECT_EQ(fresh.Pages[0].Items[0].Image.convertToFormat(QImage::Format_RGB32),
              logo.Image.convertToFormat(QImage::Format_RGB32));
}

// The message is a pattern: %1 stands for the path, and the words in braces for texts that the
// system or Qt supplies when the test runs.
struct BadFileCase {
    const char* name;
    const char* content;  // nullptr: no file
    const char* message;  // after the file's path
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewBadFileTest : public PreviewTest, public ::testing::WithParamInterface<BadFileCase> { };

TEST_P(PreviewBadFileTest, AFileThatIsNotAPreparedReportIsRefusedAndThePagesStay)
{
    const QString path = Path("malo.vrp");
    // With no content the file is not created at all, which gives the "Missing" case. The inner
    // block closes the file, so its bytes are on disk before the preview opens it.
    if (GetParam().content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    report.OnAskReportFileName = [&](bool) { return path; };
    QString before, after;
    InPreview = [&](TReportPreview& preview) {
        before = preview.Pages().Dump();
        Button(&preview, "btnAbrir")->click();
        after = preview.Pages().Dump();
    };
    report.ShowReport(true);
    ASSERT_EQ(1, shown.size());
    // The system's and Qt's own texts come in the language the suite runs in.
    QJsonParseError illegal;
    illegal.error = QJsonParseError::IllegalValue;
    // The path is filled in before the system's texts, so a percent sign in one of those could not
    // be taken for a place to fill.
    const QString expected = QString::fromUtf8(GetParam().message)
                                 .arg(path)
                                 .replace(QStringLiteral("{ENOENT}"), qt_error_string(ENOENT))
                                 .replace(QStringLiteral("{IllegalValue}"), illegal.errorString());
    EXPECT_EQ(expected, shown[0]);
    EXPECT_EQ(before, after);
    // A refused file must leave both the window and the report's own pages as they were, since
    // printing and export use the latter.
    EXPECT_EQ(before, report.PreparedPages().Dump());
}

// Each file gets one step further than the one before: no file, no JSON, another format, another
// version, a bad item, a bad outline entry. Messages count from 1, so the first item of the first
// page is "elemento 1 de la página 1", while "page" in the file counts from 0.
INSTANTIATE_TEST_SUITE_P(
    Files, PreviewBadFileTest,
    ::testing::Values(
        BadFileCase {"Missing", nullptr, "No se puede abrir el archivo \"%1\". {ENOENT}"},
        BadFileCase {"NotJson", "%PDF-1.4",
                     "El archivo \"%1\" no es un reporte preparado: no es un documento JSON ({IllegalValue})."},
        BadFileCase {"OtherFormat", "{\"format\": \"otro\", \"version\": 1}",
                     "El archivo \"%1\" no es un reporte preparado: no lleva su formato."},
        BadFileCase {"LaterVersion",
                     "{\"format\": \"vnm-prepared-report\", \"version\": 2, \"pages\": [], \"outline\": []}",
                     "El archivo \"%1\" no es un reporte preparado: su versión no es 1."},
        BadFileCase {
            "ItemWithoutFrame",
            "{\"format\": \"vnm-prepared-report\", \"version\": 1, \"outline\": [], \"pages\": [{\"width\": 215.9, "
            "\"height\": 279.4, \"items\": [{\"kind\": \"line\", \"x\": 1, \"y\": 2, \"pen\": 1}]}]}",
            "El archivo \"%1\" no es un reporte preparado: falta \"w\" o no es válido en el elemento 1 de la página 1."},
        BadFileCase {
            "OutlineOffThePages",
            "{\"format\": \"vnm-prepared-report\", \"version\": 1, \"pages\": [], \"outline\": [{\"text\": \"x\", "
            "\"page\": 0, \"y\": 1}]}",
            "El archivo \"%1\" no es un reporte preparado: la entrada 1 del esquema no lleva a una página."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, ASaveThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    const QString path = QStringLiteral("/nonexistent-folder/pagos.vrp");
    report.OnAskReportFileName = [&](bool) { return path; };
    InPreview = [&](TReportPreview& preview) { Button(&preview, "btnGuardar")->click(); };
    report.ShowReport(true);
    ASSERT_EQ(1, shown.size());
    // Only the start is compared, because what follows may be the system's reason in the language
    // of the machine.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("No se puede crear el archivo \"/nonexistent-folder/pagos.vrp\".")))
        << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// One export from the preview. A null `answer` means the button must export without a dialog; if
// one opened anyway, calling the empty function would throw.
struct ExportCase {
    const char* name;
    const char* button;
    std::function<void(TfrxExportDialog&)> answer;  // nullptr: no dialog expected
    TModalResult result;
    int pages;  // in the file; 0: no file written
    const char* holds;  // a text of the file
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewExportTest : public PreviewTest, public ::testing::WithParamInterface<ExportCase> { };

TEST_P(PreviewExportTest, TheExportWritesTheChosenPagesOverAnEarlierFile)
{
    const QString path = Path("pagos.pdf");
    {
        // The block closes the earlier file before the export writes to the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("el archivo de antes");
    }
    int asked = 0;
    report.OnAskPdfFileName = [&] {
        ++asked;
        return path;
    };
    InDialog = [&](TForm& form) {
        auto& dialog = dynamic_cast<TfrxExportDialog&>(form);
        EXPECT_TRUE(dialog.rbTodas->isChecked());
        GetParam().answer(dialog);
        if (GetParam().result == mrOk) dialog.Aceptar();
        return GetParam().result == mrOk ? dialog.ModalResult() : GetParam().result;
    };
    InPreview = [&](TReportPreview& preview) {
        // With the preview on page two, "current page" differs from the first page, and the text
        // "Página: 2" in the file shows which one was taken.
        preview.NextPage();  // the current page is the second
        Button(&preview, GetParam().button)->click();
    };
    report.ShowReport(true);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(GetParam().answer ? QStringList {"frxExportDialog"} : QStringList(), dialogs);
    // After a cancel the file name must not even have been asked for, and the earlier file keeps
    // its content.
    if (GetParam().pages == 0) {
        EXPECT_EQ(0, asked);
        EXPECT_EQ(QByteArray("el archivo de antes"), Bytes(path));
        return;
    }
    EXPECT_EQ(1, asked);
    // The old content did not start like this, so it has been replaced.
    EXPECT_TRUE(Bytes(path).startsWith("%PDF-"));
    EXPECT_EQ(QString::number(GetParam().pages), PdfInfo(path, QStringLiteral("Pages")));
    EXPECT_TRUE(PdfText(path).contains(QString::fromUtf8(GetParam().holds)));
}

INSTANTIATE_TEST_SUITE_P(
    Export, PreviewExportTest,
    ::testing::Values(ExportCase {"QuickExportWithoutDialog", "btnExportacionRapida", nullptr, mrOk, 3, "Página: 3"},
                      ExportCase {"AllPages", "btnExportarPdf", [](TfrxExportDialog&) {}, mrOk, 3, "Registros: 5"},
                      ExportCase {"CurrentPage", "btnExportarPdf",
                                  [](TfrxExportDialog& d) { d.rbActual->setChecked(true); }, mrOk, 1, "Página: 2"},
                      ExportCase {"PageList", "btnExportarPdf",
                                  [](TfrxExportDialog& d) {
                                      d.rbPaginas->setChecked(true);
                                      d.edtPaginas->setText(QStringLiteral(" 3, 1-2"));
                                  },
                                  mrOk, 3, "Solicitud 105"},
                      ExportCase {"Cancelled", "btnExportarPdf",
                                  [](TfrxExportDialog& d) { d.rbActual->setChecked(true); }, mrCancel, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    const char* text;
    std::vector<int> pages;  // 0-based; empty: refused
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportRangeTest : public ::testing::TestWithParam<RangeCase> {
protected:
    // The dialog is made of widgets, and Qt needs its application object before the first one is
    // created.
    ExportRangeTest() { TApplication::EnsureQtApplication(); }
};

TEST_P(ExportRangeTest, ThePageListOfTheExportDialog)
{
    TfrxExportDialog dialog;
    // The report has four pages here, so "4" is the last valid number and "3-5" goes past the end.
    dialog.Cargar(1, 4);
    dialog.rbPaginas->setChecked(true);
    dialog.edtPaginas->setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(GetParam().pages, dialog.Paginas());
}

// Numbers typed from 1 come back from 0, in the order typed: "4, 1-2" gives 3, 0, 1. One bad part
// refuses the whole list: "3-5" gives nothing, not pages 3 and 4, and "1,a" does not give page 1.
INSTANTIATE_TEST_SUITE_P(Ranges, ExportRangeTest,
                         ::testing::Values(RangeCase {"One", "2", {1}}, RangeCase {"Span", "2-4", {1, 2, 3}},
                                           RangeCase {"ListInItsOrder", "4, 1-2", {3, 0, 1}},
                                           RangeCase {"Blanks", " 1 - 1 ", {0}}, RangeCase {"PastTheEnd", "3-5", {}},
                                           RangeCase {"Zero", "0", {}}, RangeCase {"Backwards", "3-2", {}},
                                           RangeCase {"Letters", "1,a", {}}, RangeCase {"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, TheSaveDialogOfThePdfReplacesAnEarlierFileWithoutAQuestion)
{
    const QString path = Path("pagos.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("el archivo de antes");
    }
    // The real file dialog, answered as the clerk does; a question about replacing would be a
    // second modal box, which is noted and answered.
    bool dialogSeen = false, questionAsked = false;
    InPreview = [&](TReportPreview& preview) {
        // Queued before the click, because the click does not return while the file dialog is
        // open. No OnAskPdfFileName is set in this test, so the real dialog comes up.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(nullptr, dialog);
                dialogSeen = true;
                EXPECT_EQ(QFileDialog::AcceptSave, dialog->acceptMode());
                // Queued before accept(), since a question about replacing would hold accept()
                // until answered. This call would then run inside the question's own loop, note it
                // and close it, so the test fails instead of hanging.
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            questionAsked = true;
                            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
                        }
                    },
                    Qt::QueuedConnection);
                dialog->selectFile(path);
                // QFileDialog declares accept() protected, while in QDialog it is public; the call
                // is virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();  // as its Save button does
            },
            Qt::QueuedConnection);
        Button(&preview, "btnExportacionRapida")->click();
    };
    report.ShowReport(true);
    QCoreApplication::processEvents();  // the second call, had no box come
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(questionAsked);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_TRUE(Bytes(path).startsWith("%PDF-"));
    EXPECT_EQ(QStringLiteral("3"), PdfInfo(path, QStringLiteral("Pages")));
}

TEST_F(PreviewTest, TheOutlineListsTheEntriesOfTheLayoutAndLeadsToTheirPages)
{
    // Band 2 prints once for each record, so the field in brackets gives one outline entry per
    // record.
    report.Layout.Bands[2].OutlineText = QStringLiteral("Solicitud [QryNmRuvel.RMT_SOUV]");
    QStringList entries;
    QList<int> reached;
    InPreview = [&](TReportPreview& preview) {
        EXPECT_FALSE(preview.OutlineShown());
        Button(&preview, "btnEsquema")->click();
        EXPECT_TRUE(preview.OutlineShown());
        QTreeWidget* tree = preview.OutlinePanel();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            entries << tree->topLevelItem(i)->text(0);
            // Sends the signal a click on the entry would cause; the page reached is read right
            // after it.
            emit tree->itemClicked(tree->topLevelItem(i), 0);
            reached << preview.PageIndex();
        }
        Button(&preview, "btnEsquema")->click();
        EXPECT_FALSE(preview.OutlineShown());
    };
    report.ShowReport(true);
    EXPECT_EQ((QStringList {"Solicitud 101", "Solicitud 102", "Solicitud 103", "Solicitud 104", "Solicitud 105"}),
              entries);
    // Two records fit on a page, so the five entries lead to pages 0, 0, 1, 1 and 2. The dump
    // counts pages from 1, which is why the last entry reads "outline 3".
    EXPECT_EQ((QList<int> {0, 0, 1, 1, 2}), reached);
    const QString dump = report.PreparedPages().Dump();
    EXPECT_TRUE(dump.endsWith(QStringLiteral("outline 3 35.00 \"Solicitud 105\"\n"))) << dump.toStdString();
}

// In the real modal loop the preview shows once the first page is prepared and the further pages
// are prepared behind it; what it shows at the end is the report as a preparation without it gives.
class PreparingPreviewTest : public PreviewTest {
protected:
    // Prepares the report once without a preview to have something to compare with, then sets the
    // function that watches the records. In this order the first preparation leaves nothing in
    // `seen`.
    void SetUp() override
    {
        PreviewTest::SetUp();
        Application->OnShowModal = nullptr;  // the real modal loop
        report.PrepareReport();
        whole = report.PreparedPages().Dump();
        // A window of its own, given the finished pages, supplies the picture the first page
        // should have on the screen.
        TReportPreview alone;
        alone.SetPages(report.PreparedPages());
        firstImage = alone.PageImage();
        // What the window showed as each record was printed.
        report.Layout.Bands[2].Elements[0].OnPrint = [this](const TReportElement&, UnicodeString& text) {
            TReportPreview* p = report.Preview();
            seen << text + u' '
                    + (!p                   ? QStringLiteral("no preview")
                           : p->isVisible() ? p->PageText()
                                            : QStringLiteral("hidden"));
            // Of the records 101 to 105 only 104 ends in 4. It is the first one printed with the
            // preview already up, so what a test does here happens in the middle of the
            // preparation.
            if (AtRecord && p && text.endsWith(u'4')) AtRecord(*p);
        };
    }

    // Runs `ShowReport`; once the preview holds every page, notes what it shows and closes it.
    void Show()
    {
        QTimer poll;
        poll.setInterval(1);
        // The timer fires inside the modal loop that ShowReport runs. It does nothing until the
        // preview exists and has stopped preparing, and `done` keeps it from closing the window
        // twice. If the preview closes early or the preparation fails, `done` stays false, which
        // the tests below rely on.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TReportPreview* p = report.Preview();
            if (!p || p->Preparing() || done) return;
            done = true;
            // Read before the click, since the preview is released when it closes.
            shownDump = p->Pages().Dump();
            shownText = p->PageText();
            shownImage = p->PageImage();
            Button(p, "btnCerrar")->click();
        });
        poll.start();
        report.ShowReport(true);
    }

    QString whole;
    QImage firstImage;
    QStringList seen;
    std::function<void(TReportPreview&)> AtRecord;  // while the fourth record is printed
    bool done = false;
    QString shownDump, shownText;
    QImage shownImage;
};

TEST_F(PreparingPreviewTest, TheFirstPageIsOnTheScreenWhileTheOthersArePreparedAndTheEndIsTheWholeReport)
{
    Show();
    // Records 101 and 102 fill the first page and 103 already belongs to the second, so the window
    // first appears between 103 and 104. It still reads one page while 105 is printed; the full
    // count is checked once the preparation has ended.
    EXPECT_EQ((QStringList {"Solicitud 101 no preview", "Solicitud 102 no preview", "Solicitud 103 no preview",
                            "Solicitud 104 Página 1 de 1", "Solicitud 105 Página 1 de 1"}),
              seen);
    ASSERT_TRUE(done);
    EXPECT_EQ(whole, shownDump);
    EXPECT_EQ(QStringLiteral("Página 1 de 3"), shownText);
    // The pages added later must not have changed what the window shows of the first one.
    EXPECT_EQ(firstImage, shownImage);
    EXPECT_EQ(whole, report.PreparedPages().Dump());  // what print and export take afterwards
    EXPECT_EQ(QStringList(), shown);
}

TEST_F(PreparingPreviewTest, PrintingWhilePagesAreStillComingWaitsForTheLastPage)
{
    int to = 0;
    QString printed;
    // Stands in for the print dialog: it notes the page range offered and the pages ready at that
    // moment, then returns false so that nothing is printed.
    report.OnPrintDialog = [&](QPrinter& printer) {
        to = printer.toPage();
        printed = report.PreparedPages().Dump();
        return false;
    };
    // The clerk's click comes between two parts of the preparation.
    AtRecord = [&](TReportPreview& preview) {
        // The click is put off to the next turn of the event loop, so it does not run inside the
        // printing of record 104. Bound to the preview, it is dropped if the window goes first.
        QTimer::singleShot(0, &preview, [&preview] { Button(&preview, "btnImprimir")->click(); });
    };
    Show();
    // A dialog opened too early would offer fewer than three pages.
    EXPECT_EQ(3, to);
    EXPECT_EQ(whole, printed);
    EXPECT_EQ(whole, shownDump);
    EXPECT_EQ(QStringList(), shown);
}

TEST_F(PreparingPreviewTest, ClosingThePreviewBeforeTheLastPageLeavesNothingPrepared)
{
    // Here the click is direct: the preview is closed while record 104 is still being printed.
    AtRecord = [&](TReportPreview& preview) { Button(&preview, "btnCerrar")->click(); };
    Show();
    EXPECT_FALSE(done);
    EXPECT_EQ(nullptr, report.Preview());
    // The pages finished so far are dropped, so no later print or export can take half a report
    // for a whole one.
    EXPECT_EQ(0, report.PreparedPages().PageCount());
    // A later export prepares the report anew.
    report.ExportToPdf(Path("despues.pdf"), pdf);
    // Also shows that the break left nothing behind that changes the next preparation.
    EXPECT_EQ(whole, report.PreparedPages().Dump());
}

TEST_F(PreparingPreviewTest, AFailureAfterTheFirstPageClosesThePreviewAndReachesTheCaller)
{
    // Thrown while a record is printed behind the open preview, so it has to find its way out of
    // the modal loop to the caller of ShowReport.
    AtRecord = [](TReportPreview&) { throw Exception(QStringLiteral("Error del servidor al calcular")); };
    try {
        Show();
        // Reached only if the failure was swallowed on the way.
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("Error del servidor al calcular"), e.Message());
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(nullptr, report.Preview());
    // As after an early close, no partly prepared pages are kept.
    EXPECT_EQ(0, report.PreparedPages().PageCount());
}

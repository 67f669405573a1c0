// A picture of the screen on the demo database, for a person to look at: build/screen.png.

#include "ScreenFixture.h"

#include "support/LocaleScope.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

// Grabs the live form into PNG files and checks on the way what would spoil them: the window's
// size, the record shown and, in the smaller window, controls lying over one another.
class ScreenRender : public ScreenTest { };

TEST_F(ScreenRender, WritesThePictureOfTheScreenOnTheDemoDatabase)
{
    ASSERT_EQ(QSize(874, 604), form->size());
    const QPixmap picture = form->grab();
    const QString path = QStringLiteral(VNM_BINARY_DIR "/screen.png");
    ASSERT_TRUE(picture.save(path));
    const QImage read(path);
    EXPECT_EQ(QSize(874, 604), read.size() / read.devicePixelRatio());
    // The record shown is the company's first, with its employee's name.
    EXPECT_EQ(QStringLiteral("RODRÍGUEZ PÉREZ CARLOS ANDRÉS"), form->DBENomEmple->Text());
    EXPECT_EQ(3, form->DBGFrm->Model()->rowCount());
}

TEST_F(ScreenRender, AtEightHundredByFiveHundredTheToolRowFitsAndNoNavigatorButtonIsCovered)
{
    form->CambiarTamano(800, 500);
    QApplication::processEvents();
    EXPECT_EQ(QSize(800, 500), form->size());
    const QPixmap picture = form->grab();
    EXPECT_TRUE(picture.save(QStringLiteral(VNM_BINARY_DIR "/screen-800x500.png")));

    // Brings a widget at any depth into the form's coordinates, without which rectangles from
    // different parents could not be compared.
    auto placed = [this](const QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    const QRect navigator = placed(form->VNvgdrFrm);
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        const QRect button = placed(form->VNvgdrFrm->Button(TNavigateBtn(i)));
        EXPECT_TRUE(navigator.contains(button)) << "button " << i;
        if (i + 1 < kNavigatorButtonCount) {
            EXPECT_FALSE(button.intersects(placed(form->VNvgdrFrm->Button(TNavigateBtn(i + 1))))) << "button " << i;
        }
    }
    // Listed in their order along the row, since the loop compares each control only with its next
    // neighbour.
    QList<const QWidget*> row;
    row << form->LblEmpresa << form->cmbEmpresa << form->VNvgdrFrm << form->DBQbe1 << form->NotasVelkor
        << form->spbPreview << form->spbReporte;
    for (qsizetype i = 0; i < row.size(); ++i) {
        // QRect::right() is the last column inside the rectangle: in a form 800 wide it may be 799
        // at most.
        EXPECT_LE(placed(row[i]).right(), form->width() - 1) << row[i]->objectName().toStdString();
        if (i + 1 < row.size()) {
            EXPECT_FALSE(placed(row[i]).intersects(placed(row[i + 1]))) << row[i]->objectName().toStdString();
        }
    }
}

// The same screen as a Colombian clerk sees it: the runtime's format settings of es_CO.UTF-8.
class ScreenRenderColombia : public ScreenTest {
protected:
    // SetUp sets a decimal point; putting off the load lets the test bring in its own settings
    // first, so that the screen's first texts already use them.
    bool DeferLoad() const override { return true; }
};

TEST_F(ScreenRenderColombia, WritesThePictureOfTheScreenUnderEsCO)
{
    TFormatSettingsScope colombia("es_CO.UTF-8");
    ASSERT_EQ(u',', FormatSettings().DecimalSeparator);
    Load();
    const QPixmap picture = form->grab();
    ASSERT_TRUE(picture.save(QStringLiteral(VNM_BINARY_DIR "/screen-es_CO.png")));
    // The balance that reads $ 85,000,000.00 under the fixture's settings, with both separators
    // exchanged.
    EXPECT_EQ(QStringLiteral("$ 85.000.000,00"), form->DBEMonCredito->Text());
    EXPECT_EQ(QStringLiteral("4,5"), form->DBETasaEmpr->Text());
}

}  // namespace

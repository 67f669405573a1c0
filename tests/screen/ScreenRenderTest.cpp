// A picture of the screen on the demo database, for a person to look at: build/screen.png.

#include "ScreenFixture.h"

#include <QImage>
#include <QPixmap>

namespace {

class ScreenRender : public ScreenTest {};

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

}  // namespace

/*
 * Paints an icon by running one drawing function in two ways: once in the ink colour for the
 * normal state, twice in fixed colours for the disabled one.
 */
#include "platform/ui/TwoStateGlyph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

QIcon TwoStateGlyph(int size, const std::function<void(QPainter&, const QColor&)>& draw, const QColor& ink)
{
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    auto paint = [&](const std::function<void(QPainter&)>& strokes) {
        // At size 16 and ratio 2 the pixmap is 32 pixels wide, while draw still works in 16 units.
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        strokes(painter);
        return pixmap;
    };
    QIcon icon;
    icon.addPixmap(paint([&](QPainter& p) { draw(p, ink); }), QIcon::Normal);
    icon.addPixmap(paint([&](QPainter& p) {
                       // The white copy lies one unit down and right, and the grey one drawn over
                       // it gives an embossed look.
                       p.translate(1, 1);
                       draw(p, Qt::white);
                       p.translate(-1, -1);
                       draw(p, QColor(128, 128, 128));
                   }),
                   QIcon::Disabled);
    return icon;
}

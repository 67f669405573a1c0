#pragma once
// A window's layout table kept as data: one line per component, "name | parent | position | text
// [| font]", the position as "left,top" or "left,top,width,height" (inside a panel, relative to
// it); the window's own line has no parent and gives its client size ("209x174") and caption.
// "tab | a, b, c" gives the focus order. A text in double quotes keeps its blanks. Lines starting
// with # are comments.
// `MatchesLayoutTable` compares a window with the table and names every difference.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#ifndef VNM_SOURCE_DIR
#error "VNM_SOURCE_DIR must name the source tree"
#endif

namespace layout_table {

inline QString TextOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return QString();
}

// "Arial 11px bold italic", "Tahoma 8pt": the family the font asks for, its size and style.
inline QString FontOf(const QFont& f)
{
    QString out = f.family() + QLatin1Char(' ')
        + (f.pixelSize() > 0 ? QStringLiteral("%1px").arg(f.pixelSize()) : QStringLiteral("%1pt").arg(f.pointSize()));
    if (f.bold()) out += QStringLiteral(" bold");
    if (f.italic()) out += QStringLiteral(" italic");
    return out;
}

}  // namespace layout_table

// `name` is relative to the tests folder ("dialogs/layouts/FrmUsuario.txt").
inline ::testing::AssertionResult MatchesLayoutTable(const QWidget* window, const QString& name)
{
    using namespace layout_table;
    QFile file(QStringLiteral(VNM_SOURCE_DIR "/tests/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ::testing::AssertionFailure() << "no layout table " << file.fileName().toStdString();
    QStringList differences;
    int rows = 0;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('#'))) continue;
        QStringList cells = raw.split(QLatin1Char('|'));
        for (QString& c : cells) {
            c = c.trimmed();
            // A quoted text keeps its blanks.
            if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
                c = c.mid(1, c.size() - 2);
        }
        ++rows;
        const QString& component = cells.value(0);
        if (component == QLatin1String("tab")) {
            QStringList order;
            for (const QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
                if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)
                    && !w->objectName().startsWith(QLatin1String("qt_")))
                    order << w->objectName();
            const QString expected = cells.value(1);
            if (order.join(QStringLiteral(", ")) != expected)
                differences
                    << QStringLiteral("tab order: %1, table: %2").arg(order.join(QStringLiteral(", ")), expected);
            continue;
        }
        const QWidget* w = component == window->objectName() ? window : window->findChild<QWidget*>(component);
        if (!w) {
            differences << component + QStringLiteral(": no such component");
            continue;
        }
        const QString where = cells.value(2);
        if (w == window) {
            const QString size = QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
            if (size != where) differences << component + QStringLiteral(": client size %1, table %2").arg(size, where);
            if (w->windowTitle() != cells.value(3))
                differences << component
                        + QStringLiteral(": caption \"%1\", table \"%2\"").arg(w->windowTitle(), cells.value(3));
        } else {
            const QString parent = w->parentWidget() ? w->parentWidget()->objectName() : QString();
            if (parent != cells.value(1))
                differences << component + QStringLiteral(": in %1, table %2").arg(parent, cells.value(1));
            const QStringList numbers = where.split(QLatin1Char(','));
            const QRect g = w->geometry();
            const QString actual = numbers.size() == 4
                ? QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                : QStringLiteral("%1,%2").arg(g.x()).arg(g.y());
            if (actual != where) differences << component + QStringLiteral(": at %1, table %2").arg(actual, where);
            if (TextOf(w) != cells.value(3))
                differences << component + QStringLiteral(": text \"%1\", table \"%2\"").arg(TextOf(w), cells.value(3));
        }
        if (cells.size() > 4 && FontOf(w->font()) != cells.value(4))
            differences << component + QStringLiteral(": font %1, table %2").arg(FontOf(w->font()), cells.value(4));
    }
    if (rows == 0) differences << QStringLiteral("the table has no row");
    if (differences.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name.toStdString() << ":\n  "
                                         << differences.join(QStringLiteral("\n  ")).toStdString();
}

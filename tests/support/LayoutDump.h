#pragma once
// A window's layout as text, for a golden file: one line per named widget, depth first, with its
// class, place and size in its parent and what a user reads on it; the menus with their keys; the
// order in which Tab reaches the named controls. Texts that follow the data are left out.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace layout_dump {

inline bool Named(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

inline QString Quoted(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

inline QString Describe(const QWidget* w, bool root)
{
    QStringList parts {w->objectName(), QString::fromLatin1(w->metaObject()->className())};
    if (root) parts << QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
    else if (!qobject_cast<const QMenu*>(w))
        parts << QStringLiteral("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
    if (root) parts << QStringLiteral("caption=") + Quoted(w->windowTitle());
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->text().isEmpty()) parts << QStringLiteral("text=") + Quoted(l->text());
        if (l->buddy()) parts << QStringLiteral("buddy=") + l->buddy()->objectName();
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->text().isEmpty()) parts << QStringLiteral("text=") + Quoted(b->text());
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        parts << QStringLiteral("title=") + Quoted(g->title());
    } else if (auto* m = qobject_cast<const QMenu*>(w)) {
        parts << QStringLiteral("title=") + Quoted(m->title());
    }
    if (!w->toolTip().isEmpty()) parts << QStringLiteral("tip=") + Quoted(w->toolTip());
    if (w->testAttribute(Qt::WA_SetFont)) {
        const QFont f = w->font();
        parts << QStringLiteral("font=%1,%2%3")
                     .arg(f.family())
                     .arg(f.pointSize())
                     .arg(f.bold() ? QStringLiteral(",bold") : QString());
    }
    if (!w->isEnabled()) parts << QStringLiteral("disabled");
    if (!root && w->isHidden()) parts << QStringLiteral("hidden");
    return parts.join(QLatin1Char(' '));
}

inline void Walk(const QWidget* w, int depth, QStringList& lines)
{
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || (child->isWindow() && !qobject_cast<QMenu*>(child))) continue;
        int next = depth;
        if (Named(child)) {
            lines << QString(depth * 2, QLatin1Char(' ')) + Describe(child, false);
            if (auto* menu = qobject_cast<QMenu*>(child))
                for (QAction* a : menu->actions()) {
                    QString line = QString(depth * 2 + 2, QLatin1Char(' '));
                    if (a->isSeparator()) line += QStringLiteral("-");
                    else line += a->objectName() + QLatin1Char(' ') + Quoted(a->text());
                    if (!a->shortcut().isEmpty())
                        line += QLatin1Char(' ') + a->shortcut().toString(QKeySequence::PortableText);
                    lines << line;
                }
            next = depth + 1;
        }
        Walk(child, next, lines);
    }
}

}  // namespace layout_dump

inline QString LayoutDump(QWidget* window)
{
    QStringList lines {layout_dump::Describe(window, true)};
    layout_dump::Walk(window, 1, lines);
    QStringList tab;
    QWidget* w = window;
    for (int guard = 0; guard < 1000; ++guard) {
        w = w->nextInFocusChain();
        if (w == window) break;
        if (layout_dump::Named(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(window))
            tab << w->objectName();
    }
    lines << QStringLiteral("tab order: ") + tab.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

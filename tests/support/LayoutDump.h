/*
 * Walks a widget tree and writes it as indented text, two blanks per level. LayoutDump starts
 * DumpWidget at depth 0; for each widget that writes one line with its Settings, then its layout,
 * then goes down into its children. DumpLayout and ItemText call each other for nested layouts.
 * All of them append to one list of lines, so the order of the calls is the order of the text, and
 * a change of order or wording here changes the golden files made from it.
 */
#pragma once
// A window as text for a golden file: its widgets with their texts and settings, its layouts and
// its focus order. Positions are written only for widgets placed by hand: where a layout places a
// widget, the layout is written instead, since the numbers it comes to depend on the fonts.

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <utility>

namespace layout_dump {

inline QString Rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Keeps a text on one line of the dump. Backslashes are doubled before line breaks are replaced:
// the other way round, the backslash of each new "\n" would be doubled as well, and a real line
// break would read like a typed backslash and n.
inline QString Quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

inline QString FontText(const QFont& f)
{
    // pixelSize() is -1 for a font that was set in points, so the point size is written then.
    QString size = f.pixelSize() > 0 ? QStringLiteral("%1px").arg(f.pixelSize())
                                     : QStringLiteral("%1pt").arg(f.pointSizeF());
    QString out = f.families().join(QLatin1Char('|')) + QLatin1Char(' ') + size;
    if (f.bold()) out += QStringLiteral(" bold");
    if (f.italic()) out += QStringLiteral(" italic");
    return out;
}

// Qt gives many of its own helper widgets names that start with "qt_". DumpWidget leaves such
// widgets out with all they hold, and LayoutDump leaves them out of the tab order.
inline bool Internal(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("qt_")) || w->inherits("QSizeGrip");
}

// Searches nested layouts too: a widget in an inner layout still has the outer layout's widget as
// its parent, so looking at the direct items alone would miss it.
inline bool LayoutHolds(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && LayoutHolds(item->layout(), w))) return true;
    }
    return false;
}

// Whether something other than the code places the widget: a layout, a splitter, a scroll area.
inline bool InLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent) return false;
    if (qobject_cast<const QSplitter*>(parent)) return true;
    // A scroll area's content is a child of the viewport, not of the area, so the area is found
    // one parent further up.
    if (auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget()); area && area->widget() == w) return true;
    return parent->layout() && LayoutHolds(parent->layout(), w);
}

// Gives the settings joined by "; ", or an empty text when there is nothing to tell. `top` marks
// the window the dump started from, which gets title, flags and size in place of a position in a
// parent. Many values are written just when they differ from Qt's default, which keeps the lines
// short and makes a changed setting stand out.
inline QString Settings(const QWidget* w, bool top)
{
    QStringList s;
    if (top) {
        s << QStringLiteral("title ") + Quoted(w->windowTitle());
        s << QStringLiteral("flags 0x") + QString::number(uint(w->windowFlags()), 16);
        // Qt sets these two attributes when a size or a position was given explicitly. Without
        // them the numbers would come from the layout or the window system and could differ
        // between machines.
        if (w->testAttribute(Qt::WA_Resized)) s << QStringLiteral("size %1x%2").arg(w->width()).arg(w->height());
        if (w->testAttribute(Qt::WA_Moved)) s << QStringLiteral("at %1,%2").arg(w->x()).arg(w->y());
    } else if (!InLayout(w)) {
        // A label that sizes itself to its text: its size depends on the fonts.
        if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull() && w->size() == w->sizeHint())
            s << QStringLiteral("at %1,%2 own size").arg(w->x()).arg(w->y());
        else s << QStringLiteral("at ") + Rect(w->geometry());
    }
    if (w->minimumSize() != QSize(0, 0))
        s << QStringLiteral("min %1x%2").arg(w->minimumWidth()).arg(w->minimumHeight());
    if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        s << QStringLiteral("max %1x%2").arg(w->maximumWidth()).arg(w->maximumHeight());
    // isHidden() is used because isVisible() is false for every child of a window that was not
    // shown yet. The top window is left out since it counts as hidden until it is shown.
    if (!top && w->isHidden()) s << QStringLiteral("hidden");
    // isEnabled() is also false inside a disabled parent, so disabling a panel adds this word to
    // the widgets in it too.
    if (!w->isEnabled()) s << QStringLiteral("disabled");
    // Set by Qt when the widget was given a font of its own. An inherited font is not written, so
    // changing the parent's font does not touch the lines of its children. The palette below
    // follows the same rule.
    if (w->testAttribute(Qt::WA_SetFont)) s << QStringLiteral("font ") + FontText(w->font());
    if (w->testAttribute(Qt::WA_SetPalette)) {
        const QPalette& p = w->palette();
        s << QStringLiteral("colours text %1 window %2 base %3")
                 .arg(p.color(QPalette::WindowText).name(), p.color(QPalette::Window).name(),
                      p.color(QPalette::Base).name());
    }
    if (w->autoFillBackground()) s << QStringLiteral("filled");
    if (!w->styleSheet().isEmpty()) s << QStringLiteral("style ") + Quoted(w->styleSheet());
    if (!w->toolTip().isEmpty()) s << QStringLiteral("hint ") + Quoted(w->toolTip());
    // Written for buttons alone: labels and plain panels take no focus by default, so the words
    // would say nothing there.
    if (w->focusPolicy() == Qt::NoFocus && qobject_cast<const QAbstractButton*>(w)) s << QStringLiteral("no focus");

    // One branch at most is taken in this chain, so the order matters where classes derive from
    // each other. The separate checks after the chain can add to what a branch wrote.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        s << QStringLiteral("text ") + Quoted(b->text());
        if (!b->icon().isNull())
            s << QStringLiteral("icon %1x%2").arg(b->iconSize().width()).arg(b->iconSize().height());
        if (b->isCheckable()) s << (b->isChecked() ? QStringLiteral("checked") : QStringLiteral("checkable"));
        if (auto* p = qobject_cast<const QPushButton*>(w)) {
            if (p->isDefault()) s << QStringLiteral("default");
            if (p->isFlat()) s << QStringLiteral("flat");
        }
        if (auto* t = qobject_cast<const QToolButton*>(w); t && t->autoRaise()) s << QStringLiteral("flat");
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        s << QStringLiteral("text ") + Quoted(l->text());
        if (l->alignment() != (Qt::AlignLeft | Qt::AlignVCenter))
            s << QStringLiteral("align 0x") + QString::number(int(l->alignment()), 16);
        if (l->hasScaledContents()) s << QStringLiteral("scaled");
        if (!l->pixmap().isNull())
            s << QStringLiteral("picture %1x%2").arg(l->pixmap().width()).arg(l->pixmap().height());
        if (l->buddy()) s << QStringLiteral("buddy ") + l->buddy()->objectName();
        if (l->wordWrap()) s << QStringLiteral("wrap");
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // A data-aware edit's text is the record's, not the window's.
        const bool bound = !w->property("DataField").toString().isEmpty();
        // A missing property reads as an empty text, so an ordinary edit goes to the other branch
        // and shows what it contains.
        if (bound) s << QStringLiteral("field ") + w->property("DataField").toString();
        else if (!e->text().isEmpty()) s << QStringLiteral("text ") + Quoted(e->text());
        if (!e->placeholderText().isEmpty()) s << QStringLiteral("placeholder ") + Quoted(e->placeholderText());
        if (e->isReadOnly()) s << QStringLiteral("read-only");
        if (e->echoMode() != QLineEdit::Normal) s << QStringLiteral("echo %1").arg(int(e->echoMode()));
        // 32767 is QLineEdit's default limit.
        if (e->maxLength() != 32767) s << QStringLiteral("max length %1").arg(e->maxLength());
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        s << QStringLiteral("title ") + Quoted(g->title());
    } else if (auto* d = qobject_cast<const QDoubleSpinBox*>(w)) {
        s << QStringLiteral("range %1..%2 decimals %3").arg(d->minimum()).arg(d->maximum()).arg(d->decimals());
        if (!d->suffix().isEmpty()) s << QStringLiteral("suffix ") + Quoted(d->suffix());
    } else if (auto* n = qobject_cast<const QSpinBox*>(w)) {
        s << QStringLiteral("range %1..%2").arg(n->minimum()).arg(n->maximum());
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->isEditable()) s << QStringLiteral("editable");
        // 10 is QComboBox's default. The entries of the list are not written.
        if (c->maxVisibleItems() != 10) s << QStringLiteral("drop-down %1").arg(c->maxVisibleItems());
    } else if (auto* p = qobject_cast<const QProgressBar*>(w)) {
        s << QStringLiteral("range %1..%2").arg(p->minimum()).arg(p->maximum());
        if (!p->isTextVisible()) s << QStringLiteral("no text");
    } else if (auto* f = qobject_cast<const QFrame*>(w);
               f && f->frameStyle() != 0 && !qobject_cast<const QAbstractScrollArea*>(w)) {
        // QLabel derives from QFrame too, but its own branch above has taken it, so a label's
        // frame is not written. Scroll areas and the views built on them are kept out by the
        // condition.
        s << QStringLiteral("frame 0x%1 line %2").arg(QString::number(f->frameStyle(), 16)).arg(f->lineWidth());
    }
    if (auto* a = qobject_cast<const QScrollArea*>(w)) {
        if (a->widgetResizable()) s << QStringLiteral("resizable");
        s << QStringLiteral("background %1").arg(int(a->backgroundRole()));
    }
    // The policy is written together with a stretch; a policy set without any stretch adds nothing
    // to the line.
    if (const QSizePolicy p = w->sizePolicy(); p.horizontalStretch() || p.verticalStretch())
        s << QStringLiteral("policy %1/%2 stretch %3/%4")
                 .arg(int(p.horizontalPolicy()))
                 .arg(int(p.verticalPolicy()))
                 .arg(p.horizontalStretch())
                 .arg(p.verticalStretch());
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        s << QStringLiteral("edit 0x%1 selection %2")
                 .arg(QString::number(int(v->editTriggers()), 16))
                 .arg(int(v->selectionMode()));
        if (!v->tabKeyNavigation()) s << QStringLiteral("no tab keys");
        if (v->focusPolicy() != Qt::StrongFocus) s << QStringLiteral("focus %1").arg(int(v->focusPolicy()));
    }
    if (auto* t = qobject_cast<const QTableWidget*>(w)) {
        QStringList columns;
        for (int i = 0; i < t->columnCount(); ++i) {
            // A column whose header item was never set gives null here and is written as an empty
            // text. A column headed Name in stretch mode, which is 1, gives "Name" resize 1.
            const QTableWidgetItem* item = t->horizontalHeaderItem(i);
            columns << Quoted(item ? item->text() : QString())
                    + QStringLiteral(" resize %1").arg(int(t->horizontalHeader()->sectionResizeMode(i)));
        }
        s << QStringLiteral("columns ") + columns.join(QStringLiteral(", "));
        if (t->horizontalHeader()->stretchLastSection()) s << QStringLiteral("last column stretched");
        if (t->verticalHeader()->isHidden()) s << QStringLiteral("no row header");
    }
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w); t && t->tabChangesFocus())
        s << QStringLiteral("tab changes focus");
    if (auto* c = qobject_cast<const QCalendarWidget*>(w)) {
        s << QStringLiteral("locale %1 first day %2 grid %3 vertical header %4")
                 .arg(c->locale().name())
                 .arg(int(c->firstDayOfWeek()))
                 .arg(c->isGridVisible() ? 1 : 0)
                 .arg(int(c->verticalHeaderFormat()));
    }
    return s.join(QStringLiteral("; "));
}

// Declared ahead because ItemText and DumpLayout call each other.
inline void DumpLayout(const QLayout* layout, int depth, QStringList& out);

// Writes one layout item, with `where` as the prefix that tells its place. A widget is given by
// name alone, since DumpWidget writes its settings on a line of its own; a nested layout is
// written in full one level deeper.
inline void ItemText(QLayoutItem* item, int depth, QStringList& out, const QString& where)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    if (QWidget* w = item->widget()) {
        out << pad + where + QStringLiteral("widget ") + w->objectName();
    } else if (QLayout* l = item->layout()) {
        out << pad + where + QStringLiteral("layout");
        DumpLayout(l, depth + 1, out);
    } else if (QSpacerItem* sp = item->spacerItem()) {
        const QSizePolicy p = sp->sizePolicy();
        out << pad + where
                + QStringLiteral("space %1x%2 policy %3/%4")
                      .arg(sp->sizeHint().width())
                      .arg(sp->sizeHint().height())
                      .arg(int(p.horizontalPolicy()))
                      .arg(int(p.verticalPolicy()));
    }
}

// Writes the layout's class, margins and spacing, then its items one level deeper. For grids and
// forms, spacing() is -1 when the horizontal and vertical spacings differ.
inline void DumpLayout(const QLayout* layout, int depth, QStringList& out)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    const QMargins m = layout->contentsMargins();
    out << pad
            + QStringLiteral("%1 margins %2,%3,%4,%5 spacing %6")
                  .arg(QString::fromLatin1(layout->metaObject()->className()))
                  .arg(m.left())
                  .arg(m.top())
                  .arg(m.right())
                  .arg(m.bottom())
                  .arg(layout->spacing());
    auto* box = qobject_cast<const QBoxLayout*>(layout);
    auto* grid = qobject_cast<const QGridLayout*>(layout);
    // A form's rows in their order, whatever order they were filled in.
    if (auto* form = qobject_cast<const QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            const std::pair<QFormLayout::ItemRole, const char*> roles[] = {{QFormLayout::LabelRole, "label"},
                                                                           {QFormLayout::FieldRole, "field"},
                                                                           {QFormLayout::SpanningRole, "span"}};
            // itemAt() gives null for an empty cell, so a row without a label simply has no label
            // line.
            for (const auto& [role, text] : roles)
                if (QLayoutItem* item = form->itemAt(row, role))
                    ItemText(item, depth + 1, out, QStringLiteral("[%1 %2] ").arg(row).arg(QLatin1String(text)));
        }
        // The form's items are all written by now; going on to the loop below would write them a
        // second time.
        return;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        QString where;
        // Stretch 0 is the default and is left out, so adding a stretch to one item changes one
        // line.
        if (box && box->stretch(i) != 0) where = QStringLiteral("stretch %1 ").arg(box->stretch(i));
        if (grid) {
            int row, column, rows, columns;
            // Items come in the order they were added, so the cell has to be asked for. An item in
            // row 0, column 1 that spans one row and two columns gets "[0,1 1x2] ".
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            where = QStringLiteral("[%1,%2 %3x%4] ").arg(row).arg(column).arg(rows).arg(columns);
        }
        ItemText(item, depth + 1, out, where);
    }
}

// Qt's compound widgets are written as one widget, without their inner parts.
inline bool Leaf(const QWidget* w)
{
    // QScrollArea is the exception among the scrolling widgets: it holds widgets of the window
    // itself, which must be dumped. Tables, lists and text edits hold just their viewport, headers
    // and scroll bars.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QMenu*>(w)
        || qobject_cast<const QCalendarWidget*>(w)
        || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

// Writes `w` and what lies below it. Depth 0 also makes Settings treat `w` as the window, so the
// first call has to start there and inner calls must pass a greater depth.
inline void DumpWidget(const QWidget* w, int depth, QStringList& out)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    const QString settings = Settings(w, depth == 0);
    out << pad + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
            + (settings.isEmpty() ? QString() : QStringLiteral(": ") + settings);
    // A main window's and a status bar's own layouts are Qt's, not the window's.
    if (w->layout() && !qobject_cast<const QMainWindow*>(w) && !qobject_cast<const QStatusBar*>(w))
        DumpLayout(w->layout(), depth + 1, out);
    // A menu's entries with their keys, as the clerk reads them.
    if (auto* menu = qobject_cast<const QMenu*>(w))
        for (const QAction* a : menu->actions()) {
            QString line = pad + QStringLiteral("  ");
            if (a->isSeparator()) line += QStringLiteral("-");
            else line += a->objectName() + QLatin1Char(' ') + Quoted(a->text());
            // PortableText gives the same key names on each platform and in each language, such as
            // Ctrl+S, so the golden file does not depend on the machine.
            if (!a->shortcut().isEmpty()) line += QLatin1Char(' ') + a->shortcut().toString(QKeySequence::PortableText);
            out << line;
        }
    // Comes after the layout and the menu entries, so a leaf still gets those lines; just its
    // child widgets are skipped.
    if (Leaf(w)) return;
    QList<const QWidget*> children;
    if (auto* area = qobject_cast<const QScrollArea*>(w)) {
        // Taken from the area itself: its direct children are the viewport and scroll bars, which
        // would add Qt's own parts to the dump.
        if (area->widget()) children << area->widget();
    } else if (auto* split = qobject_cast<const QSplitter*>(w)) {
        // Asked by index to get the panes in the order they are laid out and to leave out the
        // splitter's handles.
        for (int i = 0; i < split->count(); ++i) children << split->widget(i);
    } else {
        // children() also holds layouts, actions and other objects, which the cast drops. Dialogs
        // owned by the window are windows of their own and are left out; menus are windows as well
        // but belong to the dump, so they are let through.
        for (const QObject* o : w->children())
            if (auto* child = qobject_cast<const QWidget*>(o);
                child && (!child->isWindow() || qobject_cast<const QMenu*>(child)) && !Internal(child))
                children << child;
    }
    for (const QWidget* child : children) DumpWidget(child, depth + 1, out);
}

}  // namespace layout_dump

// The window, its widgets in creation order, then the order Tab moves through them.
inline QString LayoutDump(const QWidget* window)
{
    QStringList out;
    layout_dump::DumpWidget(window, 0, out);
    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at the window. The mask keeps
    // StrongFocus, which includes the Tab bit, and drops ClickFocus and NoFocus. Hidden and
    // disabled widgets stay in the list, since neither state is checked.
    for (const QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || layout_dump::Internal(w) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        order << w->objectName();
    }
    // Written even when no widget takes Tab, so losing the last one shows up as a changed line.
    out << QStringLiteral("tab order: ") + order.join(QStringLiteral(", "));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

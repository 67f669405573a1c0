/*
 * Pairs the combo box's own texts with a separate list of codes, matched by position alone.
 * Changing the items does not touch FCodigos, so whoever replaces or reorders one list must do the
 * same with the other.
 */
#include "platform/components/TVsCmbCodigo.h"

#include "platform/ui/TApplication.h"

TVsCmbCodigo::TVsCmbCodigo(QWidget* parent) : QComboBox(parent), TComponent(nullptr)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!OnClick) return;
        // Runs a copy, so the handler may reassign or clear OnClick while executing.
        TNotifyEvent handler = OnClick;
        Application->Dispatch([&] { handler(this); });
    });
}

QStringList TVsCmbCodigo::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    return items;
}

void TVsCmbCodigo::SetItems(const QStringList& items)
{
    clear();
    addItems(items);
}

void TVsCmbCodigo::AddItem(const QString& item)
{
    addItem(item);
}

void TVsCmbCodigo::ClearItems()
{
    clear();
}

void TVsCmbCodigo::SetItemIndex(int index)
{
    // With 3 items, both 3 and -5 become -1, no selection.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QString TVsCmbCodigo::Codigo() const
{
    const int i = currentIndex();
    return i >= 0 && i < FCodigos.size() ? FCodigos.at(i) : QString();
}

int TVsCmbCodigo::IndexOfCodigo(const QString& code) const
{
    return int(FCodigos.indexOf(code));
}

#pragma once
// The component package's code combo box: a drop-down list of texts (Items) with a parallel list
// of codes (Codigos); line i of Codigos is the code of item i.
//
//   Items() / SetItems / AddItem / ClearItems    the texts shown
//   Codigos()                                    the codes, edited in place
//   ItemIndex() / SetItemIndex(i)                the selected item, -1 when none
//   Codigo()                                     the code at the selected index; empty when none
//                                                is selected or Codigos has no line for it
//   SetDropDownCount(n)                          items the open list shows
//   OnClick                                      the user chose an item (mouse or keyboard), through
//                                                Application->Dispatch

#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QComboBox>
#include <QStringList>

class TVsCmbCodigo : public QComboBox, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Codigos READ CodigosList WRITE SetCodigos)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
public:
    explicit TVsCmbCodigo(QWidget* parent = nullptr);

    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& item);
    void ClearItems();

    QStringList& Codigos() { return FCodigos; }
    const QStringList& Codigos() const { return FCodigos; }
    QStringList CodigosList() const { return FCodigos; }
    void SetCodigos(const QStringList& codes) { FCodigos = codes; }

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    QString Codigo() const;
    int IndexOfCodigo(const QString& code) const;  // first line equal to code; -1 when none

    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

    TNotifyEvent OnClick;

private:
    QStringList FCodigos;
};

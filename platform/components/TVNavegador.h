#pragma once
// The component package's data navigator: a row of buttons that move through and edit the
// dataset of a data source, in this order: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh (insert is the fifth value of TNavigateBtn).
//
//   SetDataSource(source)      the dataset the buttons act on
//   BtnClick(button)           a press: runs the action, then OnClick(this, button); both through
//                              Application->Dispatch, so a failing action is shown in a message box
//                              and OnClick does not run. Delete first asks "¿Eliminar el registro?"
//                              (ConfirmDelete); declined, nothing happens.
//   buttons are enabled by the dataset's state: none while inactive; first/prior unless at the
//   beginning, next/last unless at the end; insert while browsing or editing; delete with a record;
//   edit while browsing a record; post/cancel while editing or inserting; refresh while browsing
//   SetVisibleButtons({nbFirst, nbPrior, ...})   the buttons shown
//   SetHints(texts)            tool tip of button i from line i; a missing or empty line gives the
//                              button's own hint ("Primer registro", ...)
//   SetFlat(b)                 buttons raised only under the mouse

#include "platform/ui/TComponent.h"
#include "platform/ui/TObject.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QToolButton;
class TDataSource;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };

inline constexpr int kNavigatorButtonCount = 10;

// A set of navigator buttons: {nbFirst, nbPrior, nbNext, nbLast}.
class TNavButtonSet {
public:
    TNavButtonSet() = default;
    TNavButtonSet(std::initializer_list<TNavigateBtn> buttons)
    {
        for (TNavigateBtn b : buttons) FBits |= Bit(b);
    }
    static TNavButtonSet All()
    {
        TNavButtonSet s;
        s.FBits = (1u << kNavigatorButtonCount) - 1;
        return s;
    }
    bool Contains(TNavigateBtn b) const { return (FBits & Bit(b)) != 0; }
    bool operator==(const TNavButtonSet& o) const { return FBits == o.FBits; }

private:
    static uint32_t Bit(TNavigateBtn b) { return uint32_t(1) << unsigned(b); }
    uint32_t FBits = 0;
};

using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TVNavegador : public QWidget, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
public:
    explicit TVNavegador(QWidget* parent = nullptr);
    ~TVNavegador() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);

    TNavButtonSet VisibleButtons() const { return FVisible; }
    void SetVisibleButtons(const TNavButtonSet& buttons);
    QStringList Hints() const { return FHints; }
    void SetHints(const QStringList& hints);
    QString Hint(TNavigateBtn button) const;  // the tool tip shown
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool confirm) { FConfirmDelete = confirm; }

    QToolButton* Button(TNavigateBtn button) const { return FButtons[size_t(button)]; }
    bool ButtonEnabled(TNavigateBtn button) const;

    // As if the button were pressed (also when it is disabled or hidden); true when the action and
    // OnClick ran to their end.
    bool BtnClick(TNavigateBtn button);

    TNavClickEvent OnClick;

private:
    class TLink;
    void UpdateButtons();
    bool DoAction(TNavigateBtn button);

    std::unique_ptr<TLink> FLink;
    std::array<QToolButton*, kNavigatorButtonCount> FButtons {};
    TNavButtonSet FVisible = TNavButtonSet::All();
    QStringList FHints;
    bool FFlat = false;
    bool FConfirmDelete = true;
};

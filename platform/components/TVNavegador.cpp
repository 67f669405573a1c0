/*
 * Shows a row of ten buttons that act on the dataset behind a data link. One index serves as the
 * TNavigateBtn value, the glyph number and the position in the hint, name and enabled tables, so
 * all of them must keep the same order. TLink passes dataset notifications to UpdateButtons, which
 * works out every button's state anew. A press goes through BtnClick, which commits the focused
 * edit, runs DoAction and then OnClick inside Dispatch, and refreshes the buttons at the end.
 */
#include "platform/components/TVNavegador.h"

#include "platform/components/ComponentGlyphs.h"
#include "platform/components/PendingEdit.h"
#include "platform/data/TDataLink.h"
#include "platform/data/TDataSet.h"
#include "platform/ui/TApplication.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
const char* const kDefaultHints[kNavigatorButtonCount] = {
    "Primer registro",   "Registro anterior", "Registro siguiente", "Último registro",  "Insertar registro",
    "Eliminar registro", "Editar registro",   "Grabar cambios",     "Cancelar cambios", "Refrescar datos",
};
// These serve as both accessible names and object names, so changing one also changes what a
// lookup by object name finds.
const char* const kAccessibleNames[kNavigatorButtonCount] = {
    "Primero", "Anterior", "Siguiente", "Último", "Insertar", "Eliminar", "Editar", "Grabar", "Cancelar", "Refrescar",
};
}  // namespace

// Four kinds of dataset notification lead to the same full refresh, so no partial state has to be
// tracked. The owner is a plain pointer, and the navigator drops the link in its destructor.
class TVNavegador::TLink : public TDataLink {
public:
    explicit TLink(TVNavegador* owner) : FOwner(owner) { }

protected:
    void ActiveChanged() override { FOwner->UpdateButtons(); }
    void StateChanged() override { FOwner->UpdateButtons(); }
    void DataSetChanged() override { FOwner->UpdateButtons(); }
    void DataSetScrolled() override { FOwner->UpdateButtons(); }

private:
    TVNavegador* FOwner;
};

TVNavegador::TVNavegador(QWidget* parent) : QWidget(parent), TComponent(nullptr), FLink(std::make_unique<TLink>(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setIcon(GlyphIcon(TGlyph(i)));
        b->setAccessibleName(QString::fromUtf8(kAccessibleNames[i]));
        b->setObjectName(QString::fromUtf8(kAccessibleNames[i]));
        // The form's shortcuts drive the navigator from the keyboard; its ten buttons stay out of the tab order.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumSize(24, 22);
        // A constant copy for the lambda, which runs long after the loop variable is gone.
        const auto button = TNavigateBtn(i);
        connect(b, &QToolButton::clicked, this, [this, button] { BtnClick(button); });
        layout->addWidget(b);
        FButtons[size_t(i)] = b;
    }
    // An empty list gives every button its default tool tip. The refresh after it disables them
    // all, as no source is set yet.
    SetHints({});
    UpdateButtons();
}

TVNavegador::~TVNavegador()
{
    // The link goes first, so no notification can reach UpdateButtons while the navigator is being
    // taken apart.
    FLink.reset();
}

TDataSource* TVNavegador::DataSource() const
{
    return FLink->DataSource();
}

void TVNavegador::SetDataSource(TDataSource* source)
{
    FLink->SetDataSource(source);
    UpdateButtons();
}

void TVNavegador::SetVisibleButtons(const TNavButtonSet& buttons)
{
    FVisible = buttons;
    for (int i = 0; i < kNavigatorButtonCount; ++i) FButtons[size_t(i)]->setVisible(buttons.Contains(TNavigateBtn(i)));
}

void TVNavegador::SetHints(const QStringList& hints)
{
    FHints = hints;
    for (int i = 0; i < kNavigatorButtonCount; ++i) FButtons[size_t(i)]->setToolTip(Hint(TNavigateBtn(i)));
}

QString TVNavegador::Hint(TNavigateBtn button) const
{
    const int i = int(button);
    // With the hints {"Inicio", ""}, button 0 shows "Inicio", button 1 falls back to "Registro
    // anterior" because its line is empty, and the others use their defaults because the list is
    // too short.
    if (i < FHints.size() && !FHints.at(i).isEmpty()) return FHints.at(i);
    return QString::fromUtf8(kDefaultHints[i]);
}

void TVNavegador::SetFlat(bool flat)
{
    FFlat = flat;
    for (QToolButton* b : FButtons) b->setAutoRaise(flat);
}

bool TVNavegador::ButtonEnabled(TNavigateBtn button) const
{
    return FButtons[size_t(button)]->isEnabled();
}

void TVNavegador::UpdateButtons()
{
    // A null dataset stands for the inactive state; the tests below check active first, so it is
    // not dereferenced.
    TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    const bool active = ds != nullptr;
    const bool editing = active && FLink->Editing();
    const bool browsing = active && !editing;
    const bool hasRecord = active && !ds->IsEmpty();
    const bool bof = !active || ds->Bof();
    const bool eof = !active || ds->Eof();
    // Browsing a record with Bof true and Eof false turns off first, prior, post and cancel and
    // leaves the other six on. The move buttons do not look at editing, so they can stay enabled
    // during an edit.
    const bool enabled[kNavigatorButtonCount] = {
        active && !bof,
        active && !bof,
        active && !eof,
        active && !eof,
        active,  // insert
        hasRecord,  // delete
        browsing && hasRecord,  // edit
        editing,
        editing,  // post, cancel
        browsing,  // refresh
    };
    for (int i = 0; i < kNavigatorButtonCount; ++i) FButtons[size_t(i)]->setEnabled(enabled[i]);
}

// Does not look at whether the button is enabled. False means that there was no active dataset or
// that a deletion was declined, and BtnClick then skips OnClick.
bool TVNavegador::DoAction(TNavigateBtn button)
{
    TDataSet* ds = FLink->DataSet();
    if (!ds || !FLink->Active()) return false;
    switch (button) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        // The question is asked only with FConfirmDelete set, and any answer other than mrOk keeps
        // the record.
        if (FConfirmDelete
            && Application->MessageDlg(QStringLiteral("¿Eliminar el registro?"), mtConfirmation, {mbOK, mbCancel})
                != mrOk)
            return false;
        ds->Delete();
        break;
    case nbEdit:
        ds->Edit();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbRefresh:
        ds->Refresh();
        break;
    }
    return true;
}

bool TVNavegador::BtnClick(TNavigateBtn button)
{
    bool done = false;
    // The buttons take no focus, so the edit in use is still focused when one is pressed. Its
    // commit comes first, and a failure ends the press before the dataset is touched.
    if (!CommitFocusedEdit()) return false;
    Application->Dispatch([&] {
        if (!DoAction(button)) return;
        if (OnClick) {
            // The copy keeps the handler alive even if it assigns a new OnClick while running.
            TNavClickEvent handler = OnClick;
            handler(this, button);
        }
        // Reached only when the action and the handler both finished, so an exception in either
        // leaves the result false.
        done = true;
    });
    UpdateButtons();
    return done;
}

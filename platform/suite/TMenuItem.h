#pragma once
// A menu item (the VCL's TMenuItem): a QAction whose click runs OnClick through
// Application->Dispatch. Caption/SetCaption (with & for the access key), ShortCut/SetShortCut,
// Enabled/SetEnabled, Click() as the user would.

#include "platform/ui/TComponent.h"
#include "platform/ui/TNotifyEvent.h"

#include <QAction>

class TMenuItem : public QAction, public TComponent {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence& key) { setShortcut(key); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    void Click() { trigger(); }

    TNotifyEvent OnClick;
};

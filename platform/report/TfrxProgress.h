#pragma once
// The report engine's progress window, shown while an export writes its pages. Made per run
// through the application object and released by its maker; it paints at each step while the
// caller keeps the thread (user input is not processed meanwhile).

#include "platform/ui/TForm.h"
#include "ui_TfrxProgress.h"

// The controls come from TfrxProgress.ui.
class TfrxProgress : public TForm, public Ui::TfrxProgress {
    Q_OBJECT
public:
    explicit TfrxProgress(TComponent* AOwner);

    void Start(const QString& caption, int total);  // shows the window at step 0 of `total`
    void Step(int done);  // "Página <done> de <total>"
    QString Text() const;  // what the window reads now

private:
    void Refresh();
    int FTotal = 0;
};

#pragma once
// The settings dialog of the preview's PDF export: which pages go to the file (all, the page
// shown, or a list such as "1-3, 5"). Modal, through the application object.

#include "platform/ui/TForm.h"
#include "ui_TfrxExportDialog.h"

#include <vector>

// The controls come from TfrxExportDialog.ui.
class TfrxExportDialog : public TForm, public Ui::TfrxExportDialog {
    Q_OBJECT
public:
    explicit TfrxExportDialog(TComponent* AOwner = nullptr);

    void Cargar(int currentPage, int pageCount);  // currentPage 0-based
    // The chosen pages, 0-based, in order; empty when the list is not valid.
    std::vector<int> Paginas() const;
    // Aceptar: mrOk, unless the list names no page or a page that does not exist (then a
    // message, and it stays open).
    void Aceptar();

private:
    int FCurrent = 0;
    int FCount = 0;
};

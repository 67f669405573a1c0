// Makes the module's Qt application object in the locale it is started with, then prints the
// texts that Qt itself puts on the screen: the buttons of a question and of a notice answered as
// a user does, and the buttons of the file and print dialogs.

#include "platform/ui/TApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <cstdio>

namespace {

void Print(const char* what, const QString& text)
{
    std::printf("%s=%s\n", what, text.toUtf8().constData());
}

// Once the box is up: prints the texts of the buttons it has, then presses `press`.
void AnswerBox(QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            std::printf("no box\n");
            QApplication::exit(1);
            return;
        }
        const std::pair<QMessageBox::StandardButton, const char*> names[] = {{QMessageBox::Yes, "Yes"},
                                                                             {QMessageBox::No, "No"},
                                                                             {QMessageBox::Ok, "OK"},
                                                                             {QMessageBox::Cancel, "Cancel"}};
        for (const auto& [button, name] : names)
            if (QAbstractButton* b = box->button(button)) Print(name, b->text());
        box->button(press)->click();
    });
}

void PrintButtons(const char* prefix, QWidget& dialog)
{
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons()) Print(prefix, b->text());
}

}  // namespace

int main()
{
    TApplication::EnsureQtApplication();

    AnswerBox(QMessageBox::Yes);
    const TModalResult question = Application->MessageDlg(QStringLiteral("¿Desea continuar?"), mtConfirmation,
                                                          {mbYes, mbNo, mbCancel});
    Print("Answer", question == mrYes ? QStringLiteral("mrYes") : QStringLiteral("other"));
    AnswerBox(QMessageBox::Ok);
    Application->MessageDlg(QStringLiteral("Listo."), mtInformation, {mbOK});

    QFileDialog files(nullptr, QStringLiteral("Exportar a PDF"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    PrintButtons("FileDialog", files);

    QPrinter printer;
    QPrintDialog print(&printer);
    Print("PrintDialogTitle", print.windowTitle());
    return 0;
}

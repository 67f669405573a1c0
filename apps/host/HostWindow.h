#pragma once
// The host's main window: it loads the module, embeds the window whose handle the load returns,
// passes its own size on through CambiarTamano, and unloads the module when it closes.

#include "apps/host/ModuleLibrary.h"
#include "ui_HostWindow.h"

#include <QMainWindow>
#include <QPointer>

// The window's parts come from HostWindow.ui.
class HostWindow : public QMainWindow, private Ui::HostWindow {
    Q_OBJECT
public:
    explicit HostWindow(ModuleLibrary& module, QWidget* parent = nullptr);
    ~HostWindow() override;

    // Loads the module with the logon and embeds its window; false with *error when it fails.
    bool LoadModule(const LogonData& logon, QString* error);
    void UnloadModule();

    QWidget* ModuleArea() const { return wgtModulo; }
    QWidget* EmbeddedWidget() const;  // the module's window, or the container that holds it

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Embed(VnmWindowHandle handle);
    void ForwardSize();

    ModuleLibrary& FModule;
    QPointer<QWidget> FModuleWidget;  // the module's own QWidget (same process, same Qt)
    QPointer<QWidget> FContainer;  // or a container around its native window
};

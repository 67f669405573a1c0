#include "apps/host/HostWindow.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QWindow>

#include <exception>

HostWindow::HostWindow(ModuleLibrary& module, QWidget* parent) : QMainWindow(parent), FModule(module)
{
    setupUi(this);
    barEstado->addPermanentWidget(lblIdentidad);  // Designer puts no widget into a status bar
    wgtModulo->installEventFilter(this);
    lblIdentidad->setText(
        QStringLiteral("%1 %2 %3").arg(FModule.ServerNameNet(), FModule.ServerGuidNet(), FModule.PublicKeyToken()));
}

HostWindow::~HostWindow()
{
    // Before the area and the module's window inside it go.
    try {
        // Child widgets are deleted by the base destructor, after this body, so the module still
        // finds its parent alive here. An exception must not leave a destructor.
        UnloadModule();
    } catch (const std::exception&) {
    }
}

bool HostWindow::LoadModule(const LogonData& logon, QString* error)
{
    const VnmWindowHandle handle = FModule.Load(logon, error);
    if (!handle) return false;
    Embed(handle);
    return true;
}

void HostWindow::Embed(VnmWindowHandle handle)
{
    // Module and host share one process and one Qt: the module's window is a QWidget that can be
    // reparented. A window of another toolkit would come in through a window container.
    if (QWidget* widget = QWidget::find(WId(handle))) {
        FModuleWidget = widget;
        widget->setParent(wgtModulo);
        widget->move(0, 0);
        widget->show();
    } else if (QWindow* window = QWindow::fromWinId(WId(handle))) {
        FContainer = QWidget::createWindowContainer(window, wgtModulo);
        FContainer->move(0, 0);
        FContainer->show();
    }
    ForwardSize();
}

QWidget* HostWindow::EmbeddedWidget() const
{
    return FModuleWidget ? FModuleWidget.data() : FContainer.data();
}

void HostWindow::ForwardSize()
{
    if (!FModule.IsLoaded()) return;
    if (FContainer) FContainer->resize(wgtModulo->size());
    try {
        FModule.Resize(wgtModulo->width(), wgtModulo->height());
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void HostWindow::UnloadModule()
{
    if (!FModule.IsLoaded()) return;
    // The module goes first, while its native window still exists, because deleting the container
    // also destroys the window it holds. If Unload throws, the container stays for the next
    // attempt. Both QPointers clear themselves when their widgets are deleted, so no stale pointer
    // remains.
    FModule.Unload();
    delete FContainer.data();
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wgtModulo && event->type() == QEvent::Resize) ForwardSize();
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    try {
        UnloadModule();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // The window closes even when unloading failed. The library then still counts as loaded, so
    // the destructor tries once more.
    event->accept();
}

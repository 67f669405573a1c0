#pragma once
// Watches the windows of class T that the code under test shows, from the Qt application's event
// filter (as a user sees them, with no help from the code): how many were shown, the last one
// while it exists, and what `describe` read from it each time it painted, repeats left out.

#include "platform/ui/TApplication.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

template <class T> class WindowWatch : public QObject {
public:
    explicit WindowWatch(std::function<QString(T&)> describe = {}) : FDescribe(std::move(describe))
    {
        TApplication::EnsureQtApplication();
        qApp->installEventFilter(this);
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    int Shown = 0;  // windows of T shown
    QPointer<T> Window;  // the last one shown, while it exists
    QStringList Painted;  // what each painting showed

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Paint) return false;
        T* window = dynamic_cast<T*>(watched);
        if (window == nullptr) return false;
        if (type == QEvent::Show) {
            if (Window != window) ++Shown;
            Window = window;
        } else if (FDescribe && window->isVisible()) {
            const QString now = FDescribe(*window);
            if (Painted.isEmpty() || Painted.last() != now) Painted << now;
        }
        return false;
    }

private:
    std::function<QString(T&)> FDescribe;
};

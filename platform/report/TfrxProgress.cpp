/*
 * Shows how many pages are done, repainting itself at each step because the caller's work keeps
 * the event loop from running.
 */
#include "platform/report/TfrxProgress.h"

#include <QCoreApplication>

TfrxProgress::TfrxProgress(TComponent* AOwner) : TForm(AOwner)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

void TfrxProgress::Start(const QString& caption, int total)
{
    // At least 1, since a range of 0 to 0 would turn the bar into a busy indicator.
    FTotal = qMax(1, total);
    SetCaption(caption);
    PgbAvance->setRange(0, FTotal);
    show();
    raise();
    Step(0);
}

void TfrxProgress::Step(int done)
{
    PgbAvance->setValue(qBound(0, done, FTotal));
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(done).arg(FTotal));
    Refresh();
}

QString TfrxProgress::Text() const
{
    return windowTitle() + u'|' + LblPagina->text();
}

void TfrxProgress::Refresh()
{
    if (!isVisible()) return;
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

/*
 * Keeps the three grid colours in fields and passes each change on to the base grid. The two row
 * colours travel in one call, so changing either sends the stored value of the other with it.
 */
#include "platform/components/TVelkorDBgrid.h"

#include <QPalette>

TVelkorDBgrid::TVelkorDBgrid(QWidget* parent)
    : TDBGrid(parent),
      FColorFilaA(Qt::white),
      FColorFilaB(palette().color(QPalette::ToolTipBase)),
      FColorFoco(palette().color(QPalette::Highlight))
{
    SetRowColors(FColorFilaA, FColorFilaB);
    SetFocusColor(FColorFoco);
}

void TVelkorDBgrid::SetColorFilaA(const QColor& color)
{
    FColorFilaA = color;
    SetRowColors(FColorFilaA, FColorFilaB);
}

void TVelkorDBgrid::SetColorFilaB(const QColor& color)
{
    FColorFilaB = color;
    SetRowColors(FColorFilaA, FColorFilaB);
}

void TVelkorDBgrid::SetColorFoco(const QColor& color)
{
    FColorFoco = color;
    SetFocusColor(color);
}

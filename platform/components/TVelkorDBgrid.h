#pragma once
// The component package's record grid: the data grid of platform/ui with the package's colours,
// ColorFilaA for the even rows, ColorFilaB for the odd ones and ColorFoco for the current row.
// Defaults: white, the tool-tip (info) background and the palette's highlight.

#include "platform/ui/TDBGrid.h"

#include <QColor>

class TVelkorDBgrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TVelkorDBgrid(QWidget* parent = nullptr);

    QColor ColorFilaA() const { return FColorFilaA; }
    void SetColorFilaA(const QColor& color);
    QColor ColorFilaB() const { return FColorFilaB; }
    void SetColorFilaB(const QColor& color);
    QColor ColorFoco() const { return FColorFoco; }
    void SetColorFoco(const QColor& color);

private:
    QColor FColorFilaA;
    QColor FColorFilaB;
    QColor FColorFoco;
};

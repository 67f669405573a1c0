#pragma once
// A bitmap button's image in its two states: drawn in its colour, and, when disabled, embossed
// grey over a white shadow one pixel down and to the right.

#include <QColor>
#include <QIcon>

#include <functional>

class QPainter;

QIcon TwoStateGlyph(int size, const std::function<void(QPainter&, const QColor&)>& draw, const QColor& ink);

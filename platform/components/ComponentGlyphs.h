#pragma once
// The component package's button glyphs, drawn here so they look alike on every desktop theme.

#include <QIcon>

enum class TGlyph {
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Edit,
    Post,
    Cancel,
    Refresh,  // navigator, in its order
    Calendar,
    Notes,
    Query,
};

QIcon GlyphIcon(TGlyph glyph);

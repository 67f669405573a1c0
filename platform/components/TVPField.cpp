#include "platform/components/TVPField.h"

#include "platform/components/ComponentGlyphs.h"

TVPField::TVPField(QWidget* parent) : TSpeedButton(parent)
{
    // The magnifier of the query button: the lookup looks things up.
    SetGlyph(GlyphIcon(TGlyph::Query));
}

/*
 * The function-local static runs the registration on the first call alone, and substitutes already
 * set for Tahoma are left as they are.
 */
#include "platform/ui/WindowsFonts.h"

#include <QFont>
#include <QStringList>

void InstallWindowsFontStandIns()
{
    static const bool installed = [] {
        // Liberation Sans comes close to Tahoma's width.
        const QString tahoma = QStringLiteral("Tahoma");
        if (QFont::substitutes(tahoma).isEmpty())
            QFont::insertSubstitutions(tahoma, {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)installed;
}

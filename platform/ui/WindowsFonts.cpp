#include "platform/ui/WindowsFonts.h"

#include <QFont>
#include <QStringList>

void InstallWindowsFontStandIns()
{
    static const bool installed = [] {
        // Liberation Sans has Arial's metrics and comes close to the other two.
        const QStringList standIns{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        for (const char* family : {"Tahoma", "MS Sans Serif", "Arial"}) {
            const QString name = QLatin1String(family);
            if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, standIns);
        }
        return true;
    }();
    (void)installed;
}

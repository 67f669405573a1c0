#include "platform/system/TLogonSettings.h"

#include "platform/system/TWindowsPaths.h"

#include <QFile>
#include <QStringList>

namespace {

// Profile-file reading as Windows does it: sections and keys case-insensitive, blanks around
// names and values ignored, one pair of quotes around a value removed, ";" lines are comments.
// QSettings is no fit: it turns commas into lists and backslashes into escapes, and a DN has both.
QString ReadValue(const QByteArray& content, const QString& section, const QString& key)
{
    bool inSection = false;
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
        }
        return value;
    }
    return QString();
}

}  // namespace

const UnicodeString& TLogonSettings::FileName()
{
    static const UnicodeString name = QStringLiteral("C:\\VELKOR\\Version\\CNmRuvel.ini");
    return name;
}

TLogonSettings TLogonSettings::Read()
{
    return ReadFile(TWindowsPaths::Map(FileName()));
}

TLogonSettings TLogonSettings::ReadFile(const UnicodeString& localPath)
{
    TLogonSettings settings;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) return settings;
    const QByteArray content = file.readAll();
    const QString section = QStringLiteral("LOGON");
    const QString domain = ReadValue(content, section, QStringLiteral("DOMINIO"));
    if (!domain.isEmpty()) settings.Domain = domain;
    settings.UpnSuffix = ReadValue(content, section, QStringLiteral("SUFIJO_UPN"));
    settings.DnPattern = ReadValue(content, section, QStringLiteral("PATRON_DN"));
    return settings;
}

/*
 * Translates Windows paths on drive C: into paths below a local root folder. Map checks the drive,
 * then walks the components, taking the existing spelling of each from disk while the folders
 * exist and the given spelling from there on. It creates nothing, so a path to a new file can be
 * mapped as well. Environment variables can move the root and the suite's program folder.
 */
#include "platform/system/TWindowsPaths.h"

#include "platform/runtime/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Windows names are case-insensitive: a component written "Velkor" finds a folder "VELKOR".
// An exact match wins; among several case variants the first in code-point order is taken,
// so the choice does not depend on the order the folder lists them in.
QString ResolveComponent(const QString& folder, const QString& component)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + component)) return component;
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0) return entry;
    }
    // Empty means no match; Map then keeps the component as written.
    return QString();
}

}  // namespace

UnicodeString TWindowsPaths::DriveCRoot()
{
    const QString configured = qEnvironmentVariable("VNMRUVEL_DRIVE_C");
    if (!configured.isEmpty()) return QDir::cleanPath(QDir(configured).absolutePath());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/vnmruvel/C"));
}

UnicodeString TWindowsPaths::Map(const UnicodeString& windowsPath)
{
    // The length is tested first because at(1) needs two characters. The drive letter may be in
    // either case.
    if (windowsPath.size() < 2 || windowsPath.at(1) != QLatin1Char(':')
        || windowsPath.at(0).toUpper() != QLatin1Char('C')) {
        throw EInOutError(
            QStringLiteral("La ruta \"%1\" no está en la unidad C:; solo se usa la unidad C:.").arg(windowsPath));
    }
    const QString rest = windowsPath.mid(2);
    // "C:" alone passes and gives the root, while the drive-relative "C:file.txt" is refused.
    if (!rest.isEmpty() && rest.at(0) != QLatin1Char('\\') && rest.at(0) != QLatin1Char('/')) {
        throw EInOutError(QStringLiteral("La ruta \"%1\" no empieza en la carpeta raíz de C:.").arg(windowsPath));
    }

    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Both separators count and empty parts are dropped, so "C:\a//b" gives "a" and "b".
    const QStringList components = rest.split(separators, Qt::SkipEmptyParts);
    QString path = DriveCRoot();
    bool folderExists = QFileInfo(path).isDir();
    int mapped = 0;
    for (const QString& component : components) {
        if (component == QLatin1String(".")) continue;
        if (component == QLatin1String("..")) {
            throw EInOutError(
                QStringLiteral("La ruta \"%1\" contiene \"..\"; no puede salir de la unidad C:.").arg(windowsPath));
        }
        QString name;
        if (folderExists) name = ResolveComponent(path, component);
        // Below a missing folder there is nothing to match, so lookups stop for the remaining
        // components. If only VELKOR exists under root /r, "C:\velkor\New\a.txt" becomes
        // "/r/VELKOR/New/a.txt".
        if (name.isEmpty()) {
            name = component;
            folderExists = false;
        }
        // The root itself can be "/", which already ends with the separator.
        if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
        path += name;
        if (folderExists) folderExists = QFileInfo(path).isDir();
        ++mapped;
    }
    // "C:\Integracion\" names a folder: keep the trailing separator so that a name can follow.
    if (mapped > 0 && (rest.endsWith(QLatin1Char('\\')) || rest.endsWith(QLatin1Char('/')))) {
        // With no component mapped, as for "C:\", the root is returned unchanged.
        path += QLatin1Char('/');
    }
    return path;
}

UnicodeString TWindowsPaths::SuiteProgramFolder()
{
    const QString configured = qEnvironmentVariable("VNMRUVEL_PROGRAM_FOLDER");
    // The configured folder bypasses Map, so it may lie outside the root of drive C:.
    if (!configured.isEmpty()) return QDir::cleanPath(QDir(configured).absolutePath());
    return QDir::cleanPath(Map(QStringLiteral("C:\\VELKOR\\Version")));
}

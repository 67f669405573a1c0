// velkor-host: logs on, loads CNmRuvel.vrlx and shows its window embedded in its own.
//
//   velkor-host [--database FILE|NAME] [--server HOST[:PORT]] [--module FILE] [--user NAME]
//               [--company CODE] [--params TEXT] [--client-version "VERSION;DATE"]
//
// The database comes from --database or else from the setting "database" of
// ~/.config/velkor/velkor-host.conf, the server from --server or the setting "server". Without a
// server the database is a SQLite file; with one, a PostgreSQL database on that server. The password
// is asked in the logon window only, and checked there (HostLogon) before anything is loaded.
// --help and --version answer without a display.

#include "apps/host/HostLogon.h"
#include "apps/host/HostWindow.h"
#include "apps/host/LogonDialog.h"
#include "apps/host/ModuleLibrary.h"
#include "platform/runtime/Clock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

// Options that only print a text: they need no windows, so no display either.
bool AsksOnlyForText(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

// Qt's own buttons and dialogs in the language of the user's locale.
void InstallQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else delete translator;
}

}  // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> application;
    if (AsksOnlyForText(argc, argv)) application = std::make_unique<QCoreApplication>(argc, argv);
    else application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setOrganizationName(QStringLiteral("velkor"));
    QCoreApplication::setApplicationName(QStringLiteral("velkor-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    InstallQtTranslations(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velkor: carga el módulo de pagos de subsidios UVR."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Archivo SQLite, o nombre de la base de datos en el servidor."),
                                      QStringLiteral("archivo"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Servidor PostgreSQL, HOST o HOST:PUERTO."),
                                    QStringLiteral("servidor"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Ruta de CNmRuvel.vrlx."),
                                    QStringLiteral("archivo"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Usuario propuesto."),
                                  QStringLiteral("usuario"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Empresa propuesta."),
                                     QStringLiteral("código"));
    const QCommandLineOption params(QStringLiteral("params"), QStringLiteral("Parámetros adicionales del módulo."),
                                    QStringLiteral("texto"));
    const QCommandLineOption clientVersion(QStringLiteral("client-version"),
                                           QStringLiteral("Versión y fecha del cliente, \"versión;fecha\"."),
                                           QStringLiteral("texto"));
    parser.addOptions({database, server, module, user, company, params, clientVersion});
    parser.process(app);

    const QString title = QStringLiteral("Velkor");
    QString databasePath = parser.value(database);
    if (databasePath.isEmpty()) databasePath = QSettings().value(QStringLiteral("database")).toString();
    QString serverName = parser.value(server);
    if (serverName.isEmpty()) serverName = QSettings().value(QStringLiteral("server")).toString();
    const QString modulePath = parser.isSet(module)
        ? parser.value(module)
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CNmRuvel.vrlx"));

    ModuleLibrary library;
    QString error;
    if (!library.Open(modulePath, &error)) {
        QMessageBox::critical(nullptr, title, QStringLiteral("No se pudo abrir el módulo:\n%1").arg(error));
        return 1;
    }

    // The suite's host lets no one in without the check: user, Windows password, company.
    const HostLogon logonCheck;
    LogonDialog logonDialog(
        parser.value(user), parser.value(company), databasePath,
        [&logonCheck](LogonData& entered) { return logonCheck.Check(entered); }, nullptr, serverName);
    if (logonDialog.exec() != QDialog::Accepted) return 0;
    LogonData logon = logonDialog.TakeLogon();
    logon.extraParams = parser.value(params);
    logon.versionDate = parser.isSet(clientVersion)
        ? parser.value(clientVersion)
        : QCoreApplication::applicationVersion() + u';' + Clock::Today().toString(QStringLiteral("dd/MM/yyyy"));

    HostWindow window(library);
    const bool loaded = window.LoadModule(logon, &error);
    logon.password.fill(u'\0');
    logon.password.clear();
    if (!loaded) {
        QMessageBox::critical(nullptr, title, QStringLiteral("No se pudo cargar el módulo:\n%1").arg(error));
        return 1;
    }
    window.show();
    return app.exec();
}

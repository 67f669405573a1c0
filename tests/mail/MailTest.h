#pragma once
// The mail data module the way the decision processing uses it: a settings file under a
// temporary drive C:, a fresh SQLite database with the schema and a small fixture behind the
// main window's connection name, the statement trace, and a real SMTP server (support/).

#include "mail/DCorreos.h"
#include "platform/components/SDCOMConnection.h"

#include "support/SqlTrace.h"
#include "support/TestBackend.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace mailtest {

inline const QString kCR = QString(QChar(13));
inline const QString kConnectPrefix = QStringLiteral("Error Conectando al SMTP :") + kCR;

// The deciding user's mailbox, as the server accepts it (GN_USUAR holds it with blanks around).
inline const QString kUser = QStringLiteral("rrhh@empresa.test");
inline const QString kPassword = QStringLiteral("Clave-Ñandú-731");

inline const QString kSubject = QStringLiteral("Decisión sobre su solicitud de subsidio: aprobación");
inline const QString kBody = QStringLiteral(
    "Señor(a) Pérez:\r\n\r\nSu solicitud fue aprobada.\r\nAtentamente,\r\nÁrea de Nómina");
inline const QStringList kBodyLines {QStringLiteral("Señor(a) Pérez:"), QString(),
                                     QStringLiteral("Su solicitud fue aprobada."), QStringLiteral("Atentamente,"),
                                     QStringLiteral("Área de Nómina")};

// The statements of one notification, as the server must receive them.
inline const QString kSqlUser = QStringLiteral(
    " SELECT NOM_USUA, USU_MBOX, PAS_MBOX  FROM GN_USUAR  WHERE (UPPER (COD_USUA) = UPPER (:P_COD_USUA)) ");
inline const QString kSqlSenderName = QStringLiteral(
    " SELECT NOM_VARI FROM NM_VARIG  WHERE COD_VARI = 'NOM_MAIL'    AND COD_EMPR = 5");
inline const QString kSqlEmployee = QStringLiteral(
    " SELECT BOX_MAIL  FROM BI_EMPLE  WHERE (COD_EMPR = :P_COD_EMPR) AND        (COD_EMPL = :P_COD_EMPL) ");

QStringList Strings(const QJsonValue& value);
QStringList Lines(const QString& text);  // the lines of a received body

class MailTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes C:\VELKOR\Version\Textos.ini with these lines under [CORREO].
    void WriteSettings(const QStringList& lines) const;
    // SERVIDOR=127.0.0.1 and PORT=port, then the extra lines.
    void WriteSettingsFor(quint16 port, const QStringList& extra = {}) const;
    void WriteSettingsFile(const QByteArray& contents) const;
    void RemoveSettings() const;

    // A raw statement on the test's own connection; the values bind the "?" in order.
    void Exec(const QString& sql, const QVariantList& values = {}) const;

    // Calls EnviarCorreo as the decision processing does: company 5 (also the application
    // object's tag). Gives "" when it returned, else the message of the error.
    QString Notify(const QString& user = QStringLiteral("jperez"), double employee = 123,
                   const QString& subject = kSubject, const QString& body = kBody);

    std::vector<SqlTraceLine> Trace() const { return FTrace->Lines(); }
    QByteArray TraceBytes() const { return FTrace->Contents(); }

    // Objects of the SMTP stand-in still alive: client, message, TLS handler.
    static QString LiveObjects();

private:
    QTemporaryDir FFolder;
    std::unique_ptr<TestDb> FDatabase;  // on the run's backend
    QByteArray FOldDrive;
    bool FHadDrive = false;
    QByteArray FOldBundle;
    bool FHadBundle = false;
    std::unique_ptr<ScopedSqlTrace> FTrace;
    std::unique_ptr<SDCOMConnection> FConnection;
    std::unique_ptr<TDtmCorreos> FModule;
};

}  // namespace mailtest

#pragma once
// A fresh database per test on the run's backend (support/TestBackend.h), with the real schema
// (or the demo program's contents), raw access to read back what the server stored, and a
// server on it.

#include "support/TestBackend.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"
#include "platform/appserver/TAppServer.h"
#include "support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

class TestDatabase : public TestDb {
public:
    enum class Contents { Schema, Demo };

    explicit TestDatabase(Contents contents = Contents::Schema)
        : TestDb(contents == Contents::Demo ? TestDb::Contents::Demo : TestDb::Contents::Schema)
    {
    }

    static QString DemoProgram() { return QStringLiteral(VNM_DEMO_DB_PROGRAM); }

    QString Path() const { return Alias(); }

    // The logon of the tests' user; a password of the test's own makes a login of its own.
    TLogonContext Logon(const QString& password = QString()) const
    {
        return password.isEmpty() ? TestDb::Logon() : TestDb::Logon(PasswordUser(password), password);
    }

    std::shared_ptr<TAppServer> Server(const QString& password = QString()) const
    {
        RegisterVNmRuvelServer();
        return TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), Logon(password));
    }

    // Raw statement through a connection of the test's own; the values bind the "?" in order.
    void Exec(const QString& sql, const QVariantList& values = {}) const
    {
        const QString error = TestDb::Exec(sql, values);
        ASSERT_EQ(QString(), error) << sql.toStdString();
    }

    // A login per password: logins are shared by every test of the server at once.
    static QString PasswordUser(const QString& password)
    {
        return QStringLiteral("VNMTEST_%1").arg(qHash(password), 0, 16);
    }
};

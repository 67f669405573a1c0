#include "support/LdapDirectories.h"

#include "support/TestCertificates.h"

#include <exception>

bool LdapDirectories::Prepare(QString& error)
{
    if (!FFolder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    try {
        qputenv("LDAPTLS_CACERT", TestCertificates::Get().TrustedCaFile().toUtf8());
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
    // A machine that says "never check" must not weaken the check of the password's way.
    qputenv("LDAPTLS_REQCERT", "never");
    // Settings of the machine or the user must not change what the tests see.
    qputenv("LDAPRC", "/nonexistent");
    qputenv("LDAPCONF", "/nonexistent");
    return true;
}

LdapTestServer* LdapDirectories::Trusted(QString& error)
{
    const TestCertificates::KeyPair pair = TestCertificates::Get().ForLoopback();
    return Started(FTrusted, QStringLiteral("trusted"), pair.certificate, pair.key, error);
}

LdapTestServer* LdapDirectories::Rogue(QString& error)
{
    const TestCertificates::KeyPair pair = TestCertificates::Get().FromUntrustedCa();
    return Started(FRogue, QStringLiteral("rogue"), pair.certificate, pair.key, error);
}

LdapTestServer* LdapDirectories::WithoutTls(QString& error)
{
    return Started(FWithoutTls, QStringLiteral("plain"), QString(), QString(), error);
}

void LdapDirectories::StopAll()
{
    FTrusted.reset();
    FRogue.reset();
    FWithoutTls.reset();
}

LdapTestServer* LdapDirectories::Started(std::unique_ptr<LdapTestServer>& server, const QString& name,
                                         const QString& cert, const QString& key, QString& error)
{
    if (!server) {
        auto started = std::make_unique<LdapTestServer>();
        // A folder per start: a restarted server gets fresh data.
        const QString folder = FFolder.filePath(QStringLiteral("%1-%2").arg(name).arg(++FStarts));
        if (!started->Start(folder, FEntries, cert, key, error)) return nullptr;
        server = std::move(started);
    }
    return server.get();
}

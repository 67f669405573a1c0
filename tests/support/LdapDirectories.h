#pragma once
// The directories of a test program, each started on first use and stopped after the suite: one
// whose certificate the client trusts, one whose certificate comes from a CA nobody trusts, one
// without TLS, and a port on 127.0.0.1 that never answers. The client trusts only the test CA
// (LDAPTLS_CACERT, read by OpenLDAP when it first initialises).

#include "support/LdapTestServer.h"
#include "support/ListeningSocket.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class LdapDirectories {
public:
    // `entries`: the LDIF every directory holds below ou=people.
    explicit LdapDirectories(QString entries) : FEntries(std::move(entries)) { }

    // The client's settings for the tests; false with the reason in error.
    bool Prepare(QString& error);

    // nullptr with the reason in error when the directory could not be started.
    LdapTestServer* Trusted(QString& error);
    LdapTestServer* Rogue(QString& error);
    LdapTestServer* WithoutTls(QString& error);
    const ListeningSocket& Silent() const { return FSilent; }

    void StopAll();

private:
    LdapTestServer* Started(std::unique_ptr<LdapTestServer>& server, const QString& name, const QString& cert,
                            const QString& key, QString& error);

    QString FEntries;
    QTemporaryDir FFolder;
    std::unique_ptr<LdapTestServer> FTrusted;
    std::unique_ptr<LdapTestServer> FRogue;
    std::unique_ptr<LdapTestServer> FWithoutTls;
    ListeningSocket FSilent;
    int FStarts = 0;
};

#pragma once
// Test certificates made with openssl once per test run, in a temporary folder: a trusted CA,
// a certificate for 127.0.0.1 from it, one for another host name from it, and one for
// 127.0.0.1 from a CA that nobody trusts.

#include <QString>

class TestCertificates {
public:
    struct KeyPair {
        QString certificate;
        QString key;
    };

    static const TestCertificates& Get();

    QString TrustedCaFile() const;  // the bundle the client is given through SSL_CERT_FILE
    KeyPair ForLoopback() const;  // issued for IP 127.0.0.1 by the trusted CA
    KeyPair ForOtherName() const;  // issued for mail.other.test by the trusted CA
    KeyPair FromUntrustedCa() const;  // issued for IP 127.0.0.1 by an unknown CA

private:
    TestCertificates();
    QString FFolder;
};

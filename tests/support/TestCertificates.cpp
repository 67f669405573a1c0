/*
 * Makes two certificate authorities and three server certificates by running the openssl program
 * in one temporary folder. The first call of Get() does all the work, and the accessors then only
 * put together paths in that folder. Any failing step throws std::runtime_error, so a caller never
 * receives a half-made set.
 */
#include "support/TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Runs in the folder, so the other helpers can pass bare file names.
void openssl(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merged channels bring openssl's error output into the exception text below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when the program could not be started.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(QLatin1Char(' ')).toStdString()
                                 + " failed: " + process.readAll().toStdString());
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// -nodes leaves the private key without a passphrase, so a server can load it unattended.
const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                           QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

// With -x509 the certificate is self-signed. CA:TRUE and keyCertSign are what allow it to act as
// issuer of the server certificates.
void makeCa(const QString& folder, const QString& name, const QString& subject)
{
    openssl(folder,
            QStringList {QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                + QStringList {QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                               name + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("3"),
                               QStringLiteral("-subj"), subject, QStringLiteral("-addext"),
                               QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                               QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// The CA's .crt and .key must already be in the folder, as the second openssl call signs with
// them.
void makeServer(const QString& folder, const QString& name, const QString& ca, const QString& altName)
{
    // The extensions go in through a file at signing time, since the request made below carries
    // none of them.
    writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".ext"),
              "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"
              "subjectAltName="
                  + altName.toUtf8() + "\n");
    // The common name is the same for each server certificate, so the host identity rests on
    // subjectAltName.
    openssl(folder,
            QStringList {QStringLiteral("req")} + ecKey
                + QStringList {QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                               name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=SMTP test server")});
    // -CAcreateserial makes the CA's serial number file when it is missing.
    openssl(folder,
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
             QStringLiteral("-CA"), ca + QStringLiteral(".crt"), QStringLiteral("-CAkey"), ca + QStringLiteral(".key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("3"),
             QStringLiteral("-extfile"), name + QStringLiteral(".ext"), QStringLiteral("-out"),
             name + QStringLiteral(".crt")});
}

}  // namespace

const TestCertificates& TestCertificates::Get()
{
    // If the constructor throws, the static stays unset and the next call tries again.
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::TestCertificates()
{
    // Static, so the files stay until the process exits, when QTemporaryDir removes them.
    static QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no temporary folder");
    FFolder = folder.path();
    makeCa(FFolder, QStringLiteral("ca"), QStringLiteral("/CN=VNM test CA"));
    makeCa(FFolder, QStringLiteral("rogue-ca"), QStringLiteral("/CN=Unknown CA"));
    makeServer(FFolder, QStringLiteral("loopback"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1"));
    // Differs from the loopback certificate only in its host name, so a client that trusts the CA
    // has just the name to object to.
    makeServer(FFolder, QStringLiteral("other"), QStringLiteral("ca"), QStringLiteral("DNS:mail.other.test"));
    // Here the address is right and only the issuer differs, which isolates the check of the CA.
    makeServer(FFolder, QStringLiteral("untrusted"), QStringLiteral("rogue-ca"), QStringLiteral("IP:127.0.0.1"));
}

QString TestCertificates::TrustedCaFile() const
{
    return FFolder + QStringLiteral("/ca.crt");
}

TestCertificates::KeyPair TestCertificates::ForLoopback() const
{
    return {FFolder + QStringLiteral("/loopback.crt"), FFolder + QStringLiteral("/loopback.key")};
}

TestCertificates::KeyPair TestCertificates::ForOtherName() const
{
    return {FFolder + QStringLiteral("/other.crt"), FFolder + QStringLiteral("/other.key")};
}

TestCertificates::KeyPair TestCertificates::FromUntrustedCa() const
{
    return {FFolder + QStringLiteral("/untrusted.crt"), FFolder + QStringLiteral("/untrusted.key")};
}

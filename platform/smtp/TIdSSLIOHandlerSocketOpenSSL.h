#pragma once
// The TLS settings of an SMTP connection (Indy's TIdSSLIOHandlerSocketOpenSSL), carried out by
// libcurl over OpenSSL.
//
// It always works as the client side of the connection and always verifies the server: the
// certificate chain must end at a trusted root and the certificate must be issued for the host
// name (or address) the client connects to, exactly as given. There is no switch to turn either
// check off. A failed check is a connection failure.
//
// Trusted roots: the system's; when the environment variable SSL_CERT_FILE is set, the bundle it
// names replaces them (libcurl does not read that variable by itself, so the client passes it on).
//
// Attached to a TIdSMTP with SetIOHandler(), TLS starts as the connection opens (implicit TLS,
// "smtps", usually port 465); there is no STARTTLS.

class TIdSSLIOHandlerSocketOpenSSL {
public:
    // The oldest protocol version accepted; later versions are always accepted too.
    enum class TSSLVersion { TLSv1_2, TLSv1_3 };

    TIdSSLIOHandlerSocketOpenSSL();
    ~TIdSSLIOHandlerSocketOpenSSL();
    TIdSSLIOHandlerSocketOpenSSL(const TIdSSLIOHandlerSocketOpenSSL&) = delete;
    TIdSSLIOHandlerSocketOpenSSL& operator=(const TIdSSLIOHandlerSocketOpenSSL&) = delete;

    // TLS 1.2 unless set otherwise.
    TSSLVersion MinimumVersion() const { return FMinimumVersion; }
    void SetMinimumVersion(TSSLVersion version) { FMinimumVersion = version; }

    // TLS handlers alive in the process, for tests that check that nothing is left behind.
    static int LiveInstances();

private:
    TSSLVersion FMinimumVersion = TSSLVersion::TLSv1_2;
};

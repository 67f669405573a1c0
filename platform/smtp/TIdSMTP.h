#pragma once
// The SMTP client (Indy's TIdSMTP), over libcurl.
//
// One client holds one connection, kept open from Connect() to Disconnect():
// - Connect() opens the connection and completes the server's greeting, EHLO, TLS (when a TLS
//   handler is attached) and the login, then checks the dialogue with a NOOP. A refused login
//   therefore fails here, not in Send().
// - Send() sends MAIL FROM, one RCPT TO per recipient and DATA on that same connection.
// - Disconnect() ends the dialogue with QUIT and closes the connection.
// Nothing is shared between clients: two clients open two separate connections.
//
// Host is used exactly as given (not trimmed; an IPv6 address may be given with or without
// brackets). Port 0 is refused; no standard port is ever substituted. The connection is direct:
// proxy settings of the environment are not used.
//
// Login: only when a user name is given; the password is passed only when it is not empty.
// libcurl picks the strongest mechanism the server offers. The password is never put in an
// error text, a log or a trace.
//
// SaslInitialResponse: whether AUTH carries the first client response on the same line
// ("AUTH PLAIN <response>", libcurl's CURLOPT_SASL_IR) instead of waiting for the server's
// empty challenge; saves one round trip. Off by default, as in libcurl.
//
// Time-outs: Connect() as a whole (TCP, TLS, greeting, EHLO, login) must finish within
// ConnectTimeout(); after that, every wait for the server (a reply, or progress while the
// message is uploaded, or the reply to QUIT) is bounded by ReadTimeout(). Exceeding either fails
// with a message that begins "Tiempo de espera agotado:".
//
// Every failure throws EIdException with the text that libcurl gives for it.

#include "platform/smtp/TIdMessage.h"
#include "platform/smtp/TIdSSLIOHandlerSocketOpenSSL.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <memory>

class TIdSMTP {
public:
    TIdSMTP();
    ~TIdSMTP();  // disconnects when still connected
    TIdSMTP(const TIdSMTP&) = delete;
    TIdSMTP& operator=(const TIdSMTP&) = delete;

    const QString& Host() const;
    void SetHost(const QString& host);

    quint16 Port() const;
    void SetPort(quint16 port);

    const QString& Username() const;
    void SetUsername(const QString& username);

    // The password has no getter: it leaves this object only inside the SMTP login.
    void SetPassword(const QString& password);

    // The TLS handler to connect through, or null for a plain connection. Not owned; it must
    // outlive Connect().
    TIdSSLIOHandlerSocketOpenSSL* IOHandler() const;
    void SetIOHandler(TIdSSLIOHandlerSocketOpenSSL* handler);

    bool SaslInitialResponse() const;
    void SetSaslInitialResponse(bool enabled);

    // Throws EIdException when already connected or when the connection, TLS or login fails.
    void Connect();
    // Throws EIdException when not connected, when the message has no recipient or an address
    // holds a control character, or when the server refuses the message.
    void Send(const TIdMessage& message);
    // Does nothing when not connected; never throws.
    void Disconnect();
    bool Connected() const;

    // Process-wide time-outs for the connections opened from now on; defaults 30 s and 60 s.
    // Each must be at least one second (libcurl counts the reply time-out in whole seconds);
    // otherwise EIdException is thrown and nothing changes.
    static void SetTimeouts(std::chrono::seconds connectTimeout, std::chrono::seconds readTimeout);
    static std::chrono::seconds ConnectTimeout();
    static std::chrono::seconds ReadTimeout();

    // Clients alive in the process, for tests that check that nothing is left behind.
    static int LiveInstances();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/*
 * Runs an SMTP session on one libcurl easy handle. Connect() creates and configures the handle and
 * performs a NOOP, which opens the connection and logs in; Send() reuses the handle to transmit a
 * serialized message; Disconnect() destroys it. Host, port, login and TLS settings are only stored
 * by their setters and take effect at the next Connect(). The timeouts are shared by all clients
 * of the process. Failures from libcurl are turned into EIdException.
 */
#include "platform/smtp/TIdSMTP.h"

#include "platform/smtp/EIdException.h"
#include "platform/smtp/IdConsts.h"

#include <curl/curl.h>

#include <cstring>
#include <new>

namespace {

int liveClients = 0;
std::chrono::seconds connectTimeout {30};
std::chrono::seconds readTimeout {60};

void initializeCurl()
{
    // Set only after success, so a failed initialisation is tried again at the next Connect().
    static bool initialized = false;
    if (!initialized) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EIdException(IdConsts::LibraryNotInitialised());
        initialized = true;
    }
}

// Server replies to NOOP are not wanted; without a callback libcurl would print them.
size_t discardReply(char*, size_t size, size_t count, void*)
{
    // Any other count would make libcurl abort the transfer with a write error.
    return size * count;
}

struct Upload {
    QByteArray data;
    qsizetype position = 0;
};

// Hands out the message piece by piece; returning 0 tells libcurl that it is complete. With a
// 16384-byte buffer, 40000 bytes go out as 16384, 16384, 7232 and then 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<Upload*>(userData);
    const qsizetype left = upload->data.size() - upload->position;
    const qsizetype chunk = qMin(left, qsizetype(size * count));
    std::memcpy(buffer, upload->data.constData() + upload->position, size_t(chunk));
    upload->position += chunk;
    return size_t(chunk);
}

// CR, LF or any other control character in an envelope address would end the SMTP command
// early and start another one.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    }
    return false;
}

void checkEnvelopeAddress(const QString& address)
{
    if (hasControlCharacter(address)) throw EIdException(IdConsts::AddressHoldsControlCharacter(address.simplified()));
}

}  // namespace

struct TIdSMTP::Private {
    QString host;
    quint16 port = 0;
    QString username;
    QString password;
    // Not owned: release() leaves it alone, and it must still exist when Connect() reads it. Null
    // means plain SMTP; otherwise TLS starts with the connection (smtps).
    TIdSSLIOHandlerSocketOpenSSL* ioHandler = nullptr;
    bool saslInitialResponse = false;

    CURL* curl = nullptr;
    bool connected = false;
    // libcurl keeps a pointer to this buffer, so it has to stay in place for as long as the handle
    // exists.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Private() { release(); }

    // Can be called repeatedly, as the null check makes a second call harmless. Destroying a
    // client relies on this: Disconnect() runs first, then ~Private().
    void release()
    {
        if (curl) {
            curl_easy_cleanup(curl);  // sends QUIT on a connection that is still open
            curl = nullptr;
        }
        connected = false;
    }

    // Prefers the detailed text in the buffer and falls back on the general one for the code. This
    // is why the buffer is cleared before each transfer: an old message would otherwise be
    // reported for a new failure.
    QString errorText(CURLcode code) const
    {
        QString text = QString::fromUtf8(errorBuffer).trimmed();
        if (text.isEmpty()) text = QString::fromUtf8(curl_easy_strerror(code));
        if (code == CURLE_OPERATION_TIMEDOUT) return IdConsts::TimedOut(host, port, text);
        return text;
    }

    [[noreturn]] void fail(CURLcode code) const { throw EIdException(errorText(code)); }

    // Values go through libcurl's variadic setter as they are: longs, strings, pointers.
    template <typename Value> void set(CURLoption option, Value value)
    {
        // The setter cannot convert its variadic argument, so numeric options must arrive as long
        // (1L, not 1) or curl_off_t. Strings are copied by libcurl, which is why callers may pass
        // temporaries.
        const CURLcode code = curl_easy_setopt(curl, option, value);
        if (code != CURLE_OK) fail(code);
    }

    QByteArray url() const;
    void setUp();
};

QByteArray TIdSMTP::Private::url() const
{
    if (port == 0) throw EIdException(IdConsts::InvalidPort(host));
    QString urlHost = host;
    // The colons of a bare IPv6 address would be confused with the port separator: "::1" becomes
    // "[::1]", and a host already in brackets is kept.
    if (urlHost.contains(QLatin1Char(':')) && !urlHost.startsWith(QLatin1Char('[')))
        urlHost = QLatin1Char('[') + urlHost + QLatin1Char(']');

    CURLU* parts = curl_url();
    if (!parts) throw std::bad_alloc();
    CURLUcode code = curl_url_set(parts, CURLUPART_SCHEME, ioHandler ? "smtps" : "smtp", 0);
    if (code == CURLUE_OK) code = curl_url_set(parts, CURLUPART_HOST, urlHost.toUtf8().constData(), 0);
    if (code == CURLUE_OK) code = curl_url_set(parts, CURLUPART_PORT, QByteArray::number(port).constData(), 0);
    char* text = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(parts, CURLUPART_URL, &text, 0);
    // The text is a separate allocation that outlives the parts and needs its own curl_free().
    curl_url_cleanup(parts);
    if (code != CURLUE_OK) throw EIdException(IdConsts::InvalidHost(host, QString::fromUtf8(curl_url_strerror(code))));
    const QByteArray result(text);
    curl_free(text);
    return result;
}

// The URL is built first, so a bad host or port fails before any network traffic. The read timeout
// is used twice: as the wait for a server reply, and as the time a transfer may stay below 1 byte
// per second before it is aborted.
void TIdSMTP::Private::setUp()
{
    set(CURLOPT_URL, url().constData());
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    set(CURLOPT_PROXY, "");  // direct connection: ignore proxy variables of the environment
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, long(connectTimeout.count()));
    set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long(readTimeout.count()));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, long(readTimeout.count()));
    set(CURLOPT_WRITEFUNCTION, &discardReply);

    // Without a user name no credentials are set, even if a password is stored.
    if (!username.isEmpty()) {
        set(CURLOPT_USERNAME, username.toUtf8().constData());
        if (!password.isEmpty()) set(CURLOPT_PASSWORD, password.toUtf8().constData());
    }
    set(CURLOPT_SASL_IR, saslInitialResponse ? 1L : 0L);

    if (ioHandler) {
        // This is a lower bound: TLSv1_2 also admits newer versions. The type is long because the
        // variadic setter expects it.
        const long minimum = ioHandler->MinimumVersion() == TIdSSLIOHandlerSocketOpenSSL::TSSLVersion::TLSv1_3
            ? CURL_SSLVERSION_TLSv1_3
            : CURL_SSLVERSION_TLSv1_2;
        set(CURLOPT_SSLVERSION, minimum);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        // Read at each Connect(), so a changed variable applies to the next connection.
        const QByteArray bundle = qgetenv("SSL_CERT_FILE");
        if (!bundle.isEmpty()) {
            set(CURLOPT_CAINFO, bundle.constData());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));  // the bundle replaces the system's roots
        }
    } else {
        set(CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }
}

TIdSMTP::TIdSMTP() : d(std::make_unique<Private>())
{
    ++liveClients;
}

TIdSMTP::~TIdSMTP()
{
    Disconnect();
    --liveClients;
}

int TIdSMTP::LiveInstances()
{
    return liveClients;
}

const QString& TIdSMTP::Host() const
{
    return d->host;
}
void TIdSMTP::SetHost(const QString& host)
{
    d->host = host;
}
quint16 TIdSMTP::Port() const
{
    return d->port;
}
void TIdSMTP::SetPort(quint16 port)
{
    d->port = port;
}
const QString& TIdSMTP::Username() const
{
    return d->username;
}
void TIdSMTP::SetUsername(const QString& username)
{
    d->username = username;
}
void TIdSMTP::SetPassword(const QString& password)
{
    d->password = password;
}
TIdSSLIOHandlerSocketOpenSSL* TIdSMTP::IOHandler() const
{
    return d->ioHandler;
}
void TIdSMTP::SetIOHandler(TIdSSLIOHandlerSocketOpenSSL* handler)
{
    d->ioHandler = handler;
}
bool TIdSMTP::SaslInitialResponse() const
{
    return d->saslInitialResponse;
}
void TIdSMTP::SetSaslInitialResponse(bool enabled)
{
    d->saslInitialResponse = enabled;
}
bool TIdSMTP::Connected() const
{
    // Reports the stored flag and does not probe the socket, so a connection dropped by the server
    // still counts as connected.
    return d->connected;
}

void TIdSMTP::SetTimeouts(std::chrono::seconds connect, std::chrono::seconds read)
{
    // Both values are checked before either is stored, so a refused pair changes nothing. Zero
    // must not get through: libcurl takes it as its own default connect timeout and as no
    // low-speed limit.
    if (connect.count() < 1 || read.count() < 1) throw EIdException(IdConsts::TimeoutsTooShort());
    connectTimeout = connect;
    readTimeout = read;
}

std::chrono::seconds TIdSMTP::ConnectTimeout()
{
    return connectTimeout;
}
std::chrono::seconds TIdSMTP::ReadTimeout()
{
    return readTimeout;
}

void TIdSMTP::Connect()
{
    if (d->connected) throw EIdException(IdConsts::AlreadyConnected(d->host));
    d->release();
    initializeCurl();
    d->curl = curl_easy_init();
    if (!d->curl) throw std::bad_alloc();
    try {
        d->setUp();
        // A command without a message makes libcurl connect, greet, log in and keep the
        // connection in this handle's cache for Send().
        d->set(CURLOPT_CUSTOMREQUEST, "NOOP");
        d->errorBuffer[0] = '\0';
        const CURLcode code = curl_easy_perform(d->curl);
        if (code != CURLE_OK) d->fail(code);
    } catch (...) {
        // Leaves the client unconnected and without a handle, so Connect() can be called again.
        d->release();
        throw;
    }
    d->connected = true;
}

void TIdSMTP::Send(const TIdMessage& message)
{
    // These checks come before the message is built or anything is sent, so a refused call leaves
    // the session untouched.
    if (!d->connected) throw EIdException(IdConsts::NotConnected());
    const QList<TIdEMailAddressItem>& recipients = message.Recipients().Items();
    if (recipients.isEmpty()) throw EIdException(IdConsts::NoRecipient());
    checkEnvelopeAddress(message.From().Address());
    for (const TIdEMailAddressItem& recipient : recipients) checkEnvelopeAddress(recipient.Address());

    // Lives outside the try block because libcurl reads through a pointer to it during the
    // transfer.
    Upload upload;
    upload.data = message.Serialize();

    curl_slist* rcpt = nullptr;
    for (const TIdEMailAddressItem& recipient : recipients) {
        curl_slist* next = curl_slist_append(rcpt, recipient.Address().toUtf8().constData());
        // A failed append leaves the old list intact, so it is still rcpt that has to be freed.
        if (!next) {
            curl_slist_free_all(rcpt);
            throw std::bad_alloc();
        }
        rcpt = next;
    }

    CURLcode code = CURLE_OK;
    try {
        // Removes the NOOP that Connect() left on the handle.
        d->set(CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
        // An empty sender gives the null reverse path MAIL FROM:<>.
        d->set(CURLOPT_MAIL_FROM, message.From().Address().toUtf8().constData());
        // libcurl keeps this pointer and does not copy the list, so it may be freed only after the
        // transfer. By default, one recipient refused by the server makes the whole message fail.
        d->set(CURLOPT_MAIL_RCPT, rcpt);
        d->set(CURLOPT_READFUNCTION, &readUpload);
        d->set(CURLOPT_READDATA, &upload);
        d->set(CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
        d->set(CURLOPT_UPLOAD, 1L);
        d->errorBuffer[0] = '\0';
        // The result is kept, not thrown here, so that the cleanup below runs after success and
        // failure alike.
        code = curl_easy_perform(d->curl);
    } catch (...) {
        // Calls libcurl directly because set() can throw, which would skip freeing the list.
        curl_easy_setopt(d->curl, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
        curl_slist_free_all(rcpt);
        throw;
    }
    // The handle must not keep pointers to the list and the buffer of this call.
    curl_easy_setopt(d->curl, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(d->curl, CURLOPT_READDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 0L);
    curl_slist_free_all(rcpt);
    // The handle and the connected flag survive a failed transfer, so the caller must call
    // Disconnect() before connecting anew.
    if (code != CURLE_OK) d->fail(code);
}

void TIdSMTP::Disconnect()
{
    d->release();
}

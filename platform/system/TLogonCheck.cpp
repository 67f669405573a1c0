#include "platform/system/TLogonCheck.h"

#include <QByteArray>

#include <ldap.h>
#include <security/pam_appl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/time.h>

namespace {

// The password's bytes do not outlive the check.
void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty()) explicit_bzero(bytes.data(), size_t(bytes.size()));
}

// ---- the accounts of this machine, through PAM ----

struct PamCredentials {
    const QByteArray* account;
    const QByteArray* password;
};

extern "C" int PamConversation(int count, const struct pam_message** messages, struct pam_response** responses,
                               void* data)
{
    if (count <= 0) return PAM_CONV_ERR;
    auto* credentials = static_cast<const PamCredentials*>(data);
    auto* replies = static_cast<pam_response*>(std::calloc(size_t(count), sizeof(pam_response)));
    if (replies == nullptr) return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        const QByteArray* answer = nullptr;
        switch (messages[i]->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
            answer = credentials->password;
            break;  // the password prompt
        case PAM_PROMPT_ECHO_ON:
            answer = credentials->account;
            break;  // the user-name prompt
        default:
            break;  // notices are not shown
        }
        if (answer == nullptr) continue;
        // Copied by its length; Check refused a NUL inside either text, so PAM reads it whole.
        replies[i].resp = static_cast<char*>(std::malloc(size_t(answer->size()) + 1));
        if (replies[i].resp != nullptr) {
            std::memcpy(replies[i].resp, answer->constData(), size_t(answer->size()));
            replies[i].resp[answer->size()] = '\0';
        } else {
            for (int j = 0; j < i; ++j) {
                if (replies[j].resp != nullptr) explicit_bzero(replies[j].resp, std::strlen(replies[j].resp));
                std::free(replies[j].resp);
            }
            std::free(replies);
            return PAM_BUF_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

// ---- the organisation's directory, through LDAP ----

bool IsDirectoryUrl(const QString& domain)
{
    return (domain.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive)
            || domain.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive));
}

// The library's text for the code, and the server's own words when it gave any.
QString LdapText(LDAP* ld, int code)
{
    QString text = QString::fromUtf8(ldap_err2string(code));
    char* diagnostic = nullptr;
    if (ld != nullptr && ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic) == LDAP_OPT_SUCCESS
        && diagnostic != nullptr) {
        QString detail = QString::fromUtf8(diagnostic).trimmed();
        ldap_memfree(diagnostic);
        if (detail.startsWith(QLatin1Char('(')) && detail.endsWith(QLatin1Char(')'))) {
            detail = detail.mid(1, detail.size() - 2);
        }
        if (!detail.isEmpty() && detail != text) text += QStringLiteral(" (%1)").arg(detail);
    }
    return text;
}

// Copies a text option of the library's defaults to the handle.
bool CopyGlobalOption(LDAP* ld, int option, int& rc)
{
    char* value = nullptr;
    rc = ldap_get_option(nullptr, option, &value);
    if (rc != LDAP_OPT_SUCCESS) return false;
    if (value == nullptr) return true;
    rc = ldap_set_option(ld, option, value);
    ldap_memfree(value);
    return rc == LDAP_OPT_SUCCESS;
}

// The whole directory check has one deadline. OpenLDAP bounds the TCP connect and the waits for
// answers itself, but during the TLS handshake it retries a read that found no data at once, again
// and again, so a silent peer would keep it spinning for ever. This layer under TLS waits for the
// socket until the deadline and then fails the read, which ends the handshake with an error.
struct Deadline {
    std::chrono::steady_clock::time_point End;

    int RemainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
        return left.count() <= 0 ? 0 : int(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX));
    }
};

ber_slen_t WaitAndRetry(Sockbuf_IO_Desc* sbiod, void* buf, ber_len_t len, bool write)
{
    const auto* deadline = static_cast<const Deadline*>(sbiod->sbiod_pvt);
    for (;;) {
        const ber_slen_t done = write ? LBER_SBIOD_WRITE_NEXT(sbiod, buf, len) : LBER_SBIOD_READ_NEXT(sbiod, buf, len);
        if (done >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return done;
        const int remaining = deadline->RemainingMs();
        ber_socket_t fd = -1;
        if (remaining == 0 || ber_sockbuf_ctrl(sbiod->sbiod_sb, LBER_SB_OPT_GET_FD, &fd) != 1) {
            errno = ETIMEDOUT;
            return -1;
        }
        pollfd wait {fd, short(write ? POLLOUT : POLLIN), 0};
        ::poll(&wait, 1, remaining);
    }
}

int DeadlineSetup(Sockbuf_IO_Desc* sbiod, void* arg)
{
    sbiod->sbiod_pvt = arg;
    return 0;
}
int DeadlineRemove(Sockbuf_IO_Desc*)
{
    return 0;
}
int DeadlineCtrl(Sockbuf_IO_Desc* sbiod, int option, void* arg)
{
    return LBER_SBIOD_CTRL_NEXT(sbiod, option, arg);
}
ber_slen_t DeadlineRead(Sockbuf_IO_Desc* sbiod, void* buf, ber_len_t len)
{
    return WaitAndRetry(sbiod, buf, len, false);
}
ber_slen_t DeadlineWrite(Sockbuf_IO_Desc* sbiod, void* buf, ber_len_t len)
{
    return WaitAndRetry(sbiod, buf, len, true);
}
int DeadlineClose(Sockbuf_IO_Desc*)
{
    return 0;
}

Sockbuf_IO DeadlineIo = {DeadlineSetup, DeadlineRemove, DeadlineCtrl, DeadlineRead, DeadlineWrite, DeadlineClose};

// Called by OpenLDAP once the TCP connection stands, before any TLS or LDAP byte.
int AddDeadline(LDAP*, Sockbuf* sb, LDAPURLDesc*, struct sockaddr*, struct ldap_conncb* callbacks)
{
    return ber_sockbuf_add_io(sb, &DeadlineIo, LBER_SBIOD_LEVEL_PROVIDER + 1, callbacks->lc_arg);
}
void RemoveDeadline(LDAP*, Sockbuf*, struct ldap_conncb*) { }

class LdapConnection {
public:
    ~LdapConnection()
    {
        if (FLd != nullptr) ldap_unbind_ext_s(FLd, nullptr, nullptr);
    }
    LDAP** Out() { return &FLd; }
    LDAP* Get() const { return FLd; }

private:
    LDAP* FLd = nullptr;
};

}  // namespace

TLogonCheck::TLogonCheck() : FSettings(TLogonSettings::Read()) { }

TLogonCheck::TLogonCheck(TLogonSettings settings) : FSettings(std::move(settings)) { }

bool TLogonCheck::Check(const UnicodeString& account, const UnicodeString& password, UnicodeString& errorText) const
{
    errorText.clear();
    // PAM and the directory take the account as a C string: a NUL would cut it short (and drop the
    // configured suffix), a line break or another control character is no part of any account.
    if (!IsValidAccount(account)) {
        errorText = QStringLiteral("La cuenta de Windows contiene un carácter de control.");
        return false;
    }
    const QString domain = FSettings.Domain.trimmed();
    if (domain == QLatin1String(".")) return CheckLocal(account, password, errorText);
    if (IsDirectoryUrl(domain) && std::none_of(domain.cbegin(), domain.cend(), [](QChar c) { return c.isSpace(); })) {
        return CheckDirectory(domain, account, password, errorText);
    }
    errorText = QStringLiteral("El dominio de inicio de sesión \"%1\" de %2 no es \".\" ni una dirección "
                               "ldap:// o ldaps://.")
                    .arg(domain, TLogonSettings::FileName());
    return false;
}

bool TLogonCheck::CheckLocal(const UnicodeString& account, const UnicodeString& password,
                             UnicodeString& errorText) const
{
    // PAM reads the password as a C string: one holding a NUL would be checked cut short.
    if (password.contains(QChar(0))) {
        errorText = QStringLiteral("La contraseña contiene un carácter nulo.");
        return false;
    }
    const QByteArray user = account.toUtf8();
    QByteArray secret = password.toUtf8();
    PamCredentials credentials {&user, &secret};
    const pam_conv conversation {&PamConversation, &credentials};
    pam_handle_t* pamh = nullptr;
    int rc = pam_start(PamService, user.constData(), &conversation, &pamh);
    if (rc == PAM_SUCCESS) rc = pam_authenticate(pamh, PAM_SILENT);
    // A locked, expired or otherwise barred account fails as the Windows logon does.
    if (rc == PAM_SUCCESS) rc = pam_acct_mgmt(pamh, PAM_SILENT);
    if (rc != PAM_SUCCESS) errorText = QString::fromUtf8(pam_strerror(pamh, rc));
    if (pamh != nullptr) pam_end(pamh, rc);
    Wipe(secret);
    return rc == PAM_SUCCESS;
}

bool TLogonCheck::CheckDirectory(const UnicodeString& url, const UnicodeString& account, const UnicodeString& password,
                                 UnicodeString& errorText) const
{
    QString bindName;
    if (!FSettings.DnPattern.isEmpty()) {
        if (!FSettings.DnPattern.contains(QLatin1String("%s"))) {
            errorText = QStringLiteral("PATRON_DN de %1 no contiene %s.").arg(TLogonSettings::FileName());
            return false;
        }
        bindName = FSettings.DnPattern;
        bindName.replace(QLatin1String("%s"), EscapeDnValue(account));
    } else if (!FSettings.UpnSuffix.isEmpty()) {
        // The account part is escaped as in the DN form, so it cannot bring in a name of its own.
        bindName = EscapeDnValue(account) + QLatin1Char('@') + FSettings.UpnSuffix;
    } else {
        errorText = QStringLiteral("Falta SUFIJO_UPN o PATRON_DN en la sección LOGON de %1.")
                        .arg(TLogonSettings::FileName());
        return false;
    }
    // A simple bind with an empty password is an unauthenticated bind, which a directory may
    // answer with success: it proves nothing, so it is never sent.
    if (password.isEmpty()) {
        errorText = QStringLiteral("La contraseña está vacía.");
        return false;
    }
    if (bindName.trimmed().isEmpty()) {
        errorText = QStringLiteral("El usuario está vacío.");
        return false;
    }

    Deadline deadline {std::chrono::steady_clock::now() + std::chrono::seconds(FTimeout)};
    ldap_conncb callbacks {&AddDeadline, &RemoveDeadline, &deadline};
    LdapConnection connection;
    int rc = ldap_initialize(connection.Out(), url.toUtf8().constData());
    if (rc != LDAP_SUCCESS) {
        errorText = LdapText(nullptr, rc);
        return false;
    }
    LDAP* ld = connection.Get();
    const int version = LDAP_VERSION3;
    const int demand = LDAP_OPT_X_TLS_DEMAND;
    const int minimum = LDAP_OPT_X_TLS_PROTOCOL_TLS1_2;
    const int client = 0;
    const timeval timeout {FTimeout, 0};
    // The certificate must verify whatever TLS_REQCERT says in OpenLDAP's settings, so this
    // connection gets a TLS context of its own; a new handle does not inherit the CA settings
    // (LDAPTLS_CACERT, TLS_CACERT of ldap.conf), hence the copy. Without any, the system's roots.
    if (!CopyGlobalOption(ld, LDAP_OPT_X_TLS_CACERTFILE, rc) || !CopyGlobalOption(ld, LDAP_OPT_X_TLS_CACERTDIR, rc)
        || (rc = ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_CONNECT_CB, &callbacks)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_TIMEOUT, &timeout)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_X_TLS_PROTOCOL_MIN, &minimum)) != LDAP_OPT_SUCCESS
        || (rc = ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &client)) != LDAP_OPT_SUCCESS) {
        errorText = LdapText(ld, rc);
        return false;
    }
    rc = ldap_connect(ld);
    if (rc == LDAP_SUCCESS && !url.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive)) {
        rc = ldap_start_tls_s(ld, nullptr, nullptr);
    }
    if (rc != LDAP_SUCCESS) {
        errorText = LdapText(ld, rc);
        return false;
    }
    if (!ldap_tls_inplace(ld)) {
        errorText = QStringLiteral("La conexión con el directorio no está cifrada; la contraseña no se envía.");
        return false;
    }

    // The password goes with its length; the name, which the library takes as a C string, holds no
    // NUL (refused in the account, escaped as \00 anywhere else).
    const QByteArray name = bindName.toUtf8();
    QByteArray secret = password.toUtf8();
    berval credentials {ber_len_t(secret.size()), secret.data()};
    rc = ldap_sasl_bind_s(ld, name.constData(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr);
    Wipe(secret);
    if (rc != LDAP_SUCCESS) {
        errorText = LdapText(ld, rc);
        return false;
    }
    return true;
}

bool TLogonCheck::IsValidAccount(const UnicodeString& account)
{
    // Also refused: a lone surrogate, which the conversion to UTF-8 would turn into another name.
    if (!account.isValidUtf16()) return false;
    return std::none_of(account.cbegin(), account.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

UnicodeString TLogonCheck::EscapeDnValue(const UnicodeString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QChar(0)) {
            escaped += QLatin1String("\\00");
        } else if (c == QLatin1Char(' ') && (i == 0 || i == value.size() - 1)) {
            escaped += QLatin1String("\\20");
        } else if ((c == QLatin1Char('#') && i == 0) || QStringView(u"\"+,;<>\\=").contains(c)) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

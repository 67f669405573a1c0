#pragma once
// A plain-text mail message (Indy's TIdMessage): sender, recipients, subject and body lines.
//
// Serialize() builds the message with GMime 3 and nothing else is added: From (address and
// display name), To (the recipients), Subject, Date, Message-Id, MIME-Version and a text/plain
// body in UTF-8 with the transfer encoding GMime finds best for 7-bit transport (quoted-printable
// for accented Spanish). Subject and display names with non-ASCII letters become UTF-8 encoded
// words; line breaks inside them are encoded, so they can never start a header of their own.

#include "platform/smtp/TIdEMailAddressItem.h"
#include "platform/smtp/TIdEMailAddressList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TIdMessage {
public:
    TIdMessage();
    ~TIdMessage();
    TIdMessage(const TIdMessage&) = delete;
    TIdMessage& operator=(const TIdMessage&) = delete;

    // The sender: its address is also the envelope sender (MAIL FROM); an empty address gives
    // the null reverse path MAIL FROM:<>.
    TIdEMailAddressItem& From() { return FFrom; }
    const TIdEMailAddressItem& From() const { return FFrom; }

    // The To recipients; every address is also an envelope recipient (RCPT TO).
    TIdEMailAddressList& Recipients() { return FRecipients; }
    const TIdEMailAddressList& Recipients() const { return FRecipients; }

    const QString& Subject() const { return FSubject; }
    void SetSubject(const QString& subject) { FSubject = subject; }

    // The body, one entry per line.
    QStringList& Body() { return FBody; }
    const QStringList& Body() const { return FBody; }
    // Sets the body from a text: CR LF, CR and LF each end a line, and a break at the very end
    // adds no empty line (as the text of a string list is split).
    void SetBodyText(const QString& text);

    // The message as sent: RFC 5322 bytes with CR LF line ends. Throws EIdException when GMime
    // cannot write it.
    QByteArray Serialize() const;

    // Messages alive in the process, for tests that check that nothing is left behind.
    static int LiveInstances();

private:
    TIdEMailAddressItem FFrom;
    TIdEMailAddressList FRecipients;
    QString FSubject;
    QStringList FBody;
};

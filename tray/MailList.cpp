#include "tray/MailList.h"

namespace zarno::tray {

qint64 contactOfSubject(const QString& subject, const std::vector<ContactAddress>& contacts)
{
    for (const ContactAddress& contact : contacts) {
        if (!contact.email.trimmed().isEmpty() && subject.contains(contact.email))
            return contact.contactID;
    }
    return 0;
}

MailList mailList(const std::vector<mail::MailRow>& unread,
                  const std::vector<ContactAddress>& contacts, bool onlyContactMail)
{
    MailList list;
    for (const mail::MailRow& row : unread) {
        ++list.newMailCount;
        const qint64 contact = row.subject ? contactOfSubject(*row.subject, contacts) : 0;
        if (onlyContactMail && contact <= 0)
            continue;
        list.rows.push_back({row.subject.value_or(QString()), row.recId,
                             row.messageId.value_or(QString()), contact});
        if (contact > 0)
            ++list.contactMailCount;
    }
    return list;
}

} // namespace zarno::tray

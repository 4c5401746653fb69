#include "tray/MailList.h"

namespace zarno::tray {

MailList mailList(const std::vector<mail::MailRow>& unread, const mail::ContactMatch& contacts,
                  bool onlyContactMail)
{
    MailList list;
    list.rows.reserve(unread.size());
    for (const mail::MailRow& row : unread) {
        ++list.newMailCount;
        const qint64 contact = row.subject ? contacts.contactFor(*row.subject) : 0;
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

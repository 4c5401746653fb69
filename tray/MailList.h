#pragma once

#include "mail/core/ContactMatch.h"
#include "mail/core/MailStore.h"
#include "tray/PopupStore.h"

#include <QString>

#include <vector>

namespace zarno::tray {

// One line of the notice panel's mail list.
struct MailListRow {
    QString subject;
    qint64 recId = 0;
    QString messageId;
    qint64 contactID = 0; // the sender's contact (mail::ContactMatch); 0 none
};

// The mail list and the counts the mail line shows.
struct MailList {
    std::vector<MailListRow> rows;
    int newMailCount = 0;     // every unread message, listed or not
    int contactMailCount = 0; // the listed rows from contacts
};

// The list of the user's unread messages, newest first as given. With the
// contact filter on, only messages from contacts are listed.
MailList mailList(const std::vector<mail::MailRow>& unread, const mail::ContactMatch& contacts,
                  bool onlyContactMail);

} // namespace zarno::tray

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarno::mail {

// The values of a message's header block that the mailbox lists, unfolded
// and with their encoded words decoded; empty where the header is missing.
struct MailHeaders {
    std::optional<QString> from;
    std::optional<QString> subject;
    std::optional<QString> returnPath;
};

// Reads the header block only: a "From:" in the body is body text.
MailHeaders readMailHeaders(const QByteArray& message);

// What a new row of the mailbox holds besides the message itself.
struct MailSummary {
    QString subject;  // sender, CR LF, "Subj:" and subject, cut to 255
    QString subject2; // the subject alone, cut to 255
    QString replyTo;  // the return path without its angle brackets
};

MailSummary summarizeMail(const MailHeaders& headers);

} // namespace zarno::mail

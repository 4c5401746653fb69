#pragma once

#include "platform/Database.h"

#include <QString>

namespace zarno::mail {

// The ContactID of the user's contact with that mail address (letter case
// ignored), 0 for none. Throws db::DbError.
qint64 contactIdForAddress(db::Database& db, qint64 user, const QString& address);

// Where the feedback questionnaire goes: the setting ZARNO_FEEDBACK_ADDRESS,
// else the installation's default.
QString feedbackAddress();

} // namespace zarno::mail

#pragma once

#include <QString>

namespace zarno::settings {

// The database key. Taken from the environment setting ZARNO_DB_PASSWORD;
// the installation's default when it is not set. Never logged or shown.
QString databasePassword();

// The 20-character key text of the password scrambler, from the setting
// ZARNO_SCRAMBLE_KEY; the installation's default when it is not set.
QString scrambleKey();

} // namespace zarno::settings

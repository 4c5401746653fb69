#include "platform/Settings.h"

#include <QProcessEnvironment>

namespace zarno::settings {

namespace {
QString fromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
} // namespace

QString databasePassword()
{
    return fromEnvironment("ZARNO_DB_PASSWORD", QStringLiteral("qor975319t"));
}

QString scrambleKey()
{
    return fromEnvironment("ZARNO_SCRAMBLE_KEY", QStringLiteral("bt4m7qc2fn61y83pj#(&"));
}

} // namespace zarno::settings

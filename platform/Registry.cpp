#include "platform/Registry.h"

#include <QStandardPaths>

namespace zarno::registry {

namespace {

Seam* g_seam = nullptr;

QString keyPath(quint32 root, const QString& key)
{
    return QString::number(root, 16) + u'\\' + key.toLower();
}

const QString kSystemInformationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");

// The desktop's system information program, where one is installed.
std::optional<QString> systemInformationProgram()
{
    for (const char* name : {"kinfocenter", "hardinfo2", "hardinfo"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return std::nullopt;
}

} // namespace

Value textValue(const QString& text)
{
    return {REG_SZ, text.toUtf8() + '\0'};
}

Seam::Seam()
{
    Q_ASSERT(!g_seam);
    g_seam = this;
}

Seam::~Seam()
{
    g_seam = nullptr;
}

Seam* Seam::active()
{
    return g_seam;
}

void Seam::addKey(quint32 root, const QString& key)
{
    m_keys[keyPath(root, key)];
}

void Seam::set(quint32 root, const QString& key, const QString& name, const Value& value)
{
    m_keys[keyPath(root, key)][name.toLower()] = value;
}

bool hasKey(quint32 root, const QString& key)
{
    if (g_seam)
        return g_seam->m_keys.contains(keyPath(root, key));
    return root == HKEY_LOCAL_MACHINE &&
           key.compare(kSystemInformationKey, Qt::CaseInsensitive) == 0 &&
           systemInformationProgram().has_value();
}

std::optional<Value> value(quint32 root, const QString& key, const QString& name)
{
    if (g_seam) {
        const auto values = g_seam->m_keys.constFind(keyPath(root, key));
        if (values == g_seam->m_keys.constEnd() || !values->contains(name.toLower()))
            return std::nullopt;
        return values->value(name.toLower());
    }
    if (!hasKey(root, key) || name.compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return textValue(*systemInformationProgram());
}

} // namespace zarno::registry

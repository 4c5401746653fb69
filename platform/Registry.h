#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace zarno::registry {

// The few settings of the system that the programs read under the names
// they have elsewhere: a read-only store of keys, each with named values of
// a type and raw bytes.
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr int REG_SZ = 1;
inline constexpr int REG_DWORD = 4;

struct Value {
    int type = REG_SZ;
    QByteArray data;
};

// A text value as the store keeps it: UTF-8 ending in a NUL.
Value textValue(const QString& text);

// True when the key exists under the root.
bool hasKey(quint32 root, const QString& key);
std::optional<Value> value(quint32 root, const QString& key, const QString& name);

// The test seam: while one exists the store holds exactly its values.
class Seam {
public:
    Seam();
    ~Seam();
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;
    void addKey(quint32 root, const QString& key);
    void set(quint32 root, const QString& key, const QString& name, const Value& value);

    static Seam* active();

private:
    friend bool hasKey(quint32, const QString&);
    friend std::optional<Value> value(quint32, const QString&, const QString&);
    // Keys by root and name, compared without case as the system does.
    QMap<QString, QMap<QString, Value>> m_keys;
};

} // namespace zarno::registry

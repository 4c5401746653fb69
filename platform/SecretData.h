#pragma once

#include <QMimeData>
#include <QObject>
#include <QString>

#include <functional>

class QClipboard;
class QTimer;

namespace zarno::secret {

// The format by which password managers tell clipboard managers and drop
// targets that the data is a secret and must not be kept in a history.
inline constexpr char kPasswordManagerHint[] = "x-kde-passwordManagerHint";
// Our own marker: the program's own targets that keep or open text refuse
// data that carries it.
inline constexpr char kSecretMarker[] = "application/x-zarno-secret";

// Text that is produced only when a target asks for it, with the hint and
// the marker. The provider runs on every request and may give nothing.
class SecretMimeData : public QMimeData {
    Q_OBJECT
public:
    explicit SecretMimeData(std::function<QString()> provider);

    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;
    int requests() const { return m_requests; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    std::function<QString()> m_provider;
    mutable int m_requests = 0;
};

// True when the data carries our marker.
bool carriesSecret(const QMimeData* data);

// Keeps a copied secret on the clipboard for a short while: cleared when
// the time is up unless something else was copied since, and when the
// program ends. Time comes from the program's clock.
class SecretClipboard : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeepSeconds = 30;

    static SecretClipboard& instance();

    // Puts the text on the clipboard with the hint and the marker.
    void copy(const QString& text);
    // Clears our copy when its time is up; the timer calls it every second.
    void checkExpiry();
    // Clears our copy now, if it is still on the clipboard.
    void clearOwn();
    bool holdsCopy() const;

private:
    SecretClipboard();
    QTimer* m_timer = nullptr;
    QString m_token;
    qint64 m_copiedAtMs = 0;
};

} // namespace zarno::secret

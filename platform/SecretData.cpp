#include "platform/SecretData.h"

#include "platform/Clock.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

namespace zarno::secret {

namespace {

const QString kText = QStringLiteral("text/plain");
const QString kHint = QString::fromLatin1(kPasswordManagerHint);
const QString kMarker = QString::fromLatin1(kSecretMarker);
// Names our own copy, so that a later copy by anyone else is told apart.
const QString kToken = QStringLiteral("application/x-zarno-secret-token");

qint64 nowMs()
{
    return Clock::instance().now().toMSecsSinceEpoch();
}

} // namespace

SecretMimeData::SecretMimeData(std::function<QString()> provider) : m_provider(std::move(provider))
{
}

QStringList SecretMimeData::formats() const
{
    return {kText, kHint, kMarker};
}

bool SecretMimeData::hasFormat(const QString& format) const
{
    return formats().contains(format);
}

QVariant SecretMimeData::retrieveData(const QString& format, QMetaType type) const
{
    if (format == kHint)
        return QByteArray("secret");
    if (format == kMarker)
        return QByteArray("1");
    if (format != kText)
        return {};
    ++m_requests;
    const QString text = m_provider ? m_provider() : QString();
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}

bool carriesSecret(const QMimeData* data)
{
    return data && data->hasFormat(kMarker);
}

SecretClipboard& SecretClipboard::instance()
{
    static auto* clipboard = new SecretClipboard;
    return *clipboard;
}

SecretClipboard::SecretClipboard()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SecretClipboard::checkExpiry);
    if (auto* app = QCoreApplication::instance()) {
        setParent(app);
        connect(app, &QCoreApplication::aboutToQuit, this, &SecretClipboard::clearOwn);
    }
}

void SecretClipboard::copy(const QString& text)
{
    m_token = QString::number(QRandomGenerator::global()->generate64(), 16);
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kHint, QByteArrayLiteral("secret"));
    data->setData(kMarker, QByteArrayLiteral("1"));
    data->setData(kToken, m_token.toLatin1());
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    m_copiedAtMs = nowMs();
    m_timer->start();
}

bool SecretClipboard::holdsCopy() const
{
    if (m_token.isEmpty())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->data(kToken) == m_token.toLatin1();
}

void SecretClipboard::checkExpiry()
{
    if (m_token.isEmpty() || nowMs() - m_copiedAtMs >= kKeepSeconds * 1000)
        clearOwn();
}

void SecretClipboard::clearOwn()
{
    if (holdsCopy())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    m_token.clear();
    m_timer->stop();
}

} // namespace zarno::secret

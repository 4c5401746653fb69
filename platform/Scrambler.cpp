#include "platform/Scrambler.h"

#include <QtEndian>

namespace zarno {

std::optional<QString> scrambleText(const QString& text, const QString& key)
{
    if (text.size() > key.size())
        return std::nullopt;
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(char16_t(text.at(i).unicode() ^ key.at(i).unicode()));
    return result;
}

QString scrambleLongText(const QString& text, const QString& key)
{
    if (key.isEmpty())
        return text;
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(char16_t(text.at(i).unicode() ^ key.at(i % key.size()).unicode()));
    return result;
}

QByteArray scrambledToBlob(const QString& scrambled)
{
    QByteArray blob(scrambled.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < scrambled.size(); ++i)
        qToLittleEndian<quint16>(scrambled.at(i).unicode(), blob.data() + 2 * i);
    return blob;
}

QString scrambledFromBlob(const QByteArray& blob)
{
    QString text(blob.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(blob.constData() + 2 * i));
    return text;
}

} // namespace zarno

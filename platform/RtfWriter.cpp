#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

#include <cmath>
#include <map>

namespace zarno::rtf {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kHexLineLength = 128;

// Text of the document escaped for rich text: ASCII as it is, the rest as
// \uN with a "?" for readers that do not know it.
void appendEscaped(QByteArray& out, QStringView text)
{
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        switch (code) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        default: break;
        }
        if (code >= 0x20 && code < 0x80) {
            out += char(code);
        } else {
            out += "\\u" + QByteArray::number(qint16(code)) + '?';
        }
    }
}

QString familyOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    QString family = families.isEmpty() ? document.defaultFont().family() : families.first();
    // A font table entry ends at ";", which a name cannot escape.
    return family.replace(u';', u',');
}

double pointSizeOf(const QTextCharFormat& format, const QTextDocument& document)
{
    if (format.hasProperty(QTextFormat::FontPointSize))
        return format.fontPointSize();
    const QFont font = document.defaultFont();
    return font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
}

QImage imageOf(const QTextImageFormat& format, const QTextDocument& document)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}

void appendPicture(QByteArray& out, const QTextImageFormat& format, const QTextDocument& document)
{
    const QImage image = imageOf(format, document);
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    out += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
        + QByteArray::number(image.height()) + "\\picwgoal"
        + QByteArray::number(qRound(width * kTwipsPerPixel)) + "\\pichgoal"
        + QByteArray::number(qRound(height * kTwipsPerPixel)) + '\n';
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += kHexLineLength)
        out += hex.mid(i, kHexLineLength) + '\n';
    out += '}';
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return "\\qr";
    if (horizontal & Qt::AlignHCenter)
        return "\\qc";
    if (horizontal & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    std::map<QString, int> fonts;
    std::map<QRgb, int> colors;
    const auto fontIndex = [&](const QString& family) {
        return fonts.try_emplace(family, int(fonts.size())).first->second;
    };
    fontIndex(familyOf(QTextCharFormat(), document));

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            body += "\\par\n";
        body += "\\pard" + alignmentWord(block.blockFormat().alignment());
        if (block.textList())
            body += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'95}}\\fi-360\\li360";
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            body += "{\\f" + QByteArray::number(fontIndex(familyOf(format, document)));
            body += "\\fs" + QByteArray::number(qRound(pointSizeOf(format, document) * 2));
            if (format.fontWeight() >= QFont::DemiBold)
                body += "\\b";
            if (format.fontItalic())
                body += "\\i";
            if (format.fontUnderline())
                body += "\\ul";
            if (format.fontStrikeOut())
                body += "\\strike";
            if (format.foreground().style() != Qt::NoBrush) {
                const QRgb rgb = format.foreground().color().rgb() | 0xff000000u;
                body += "\\cf" + QByteArray::number(colors.try_emplace(rgb, int(colors.size()) + 1).first->second);
            }
            body += ' ';
            if (format.isImageFormat()) {
                for (int i = 0; i < fragment.length(); ++i)
                    appendPicture(body, format.toImageFormat(), document);
            } else {
                appendEscaped(body, fragment.text());
            }
            body += '}';
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    std::vector<const QString*> byIndex(fonts.size());
    for (const auto& [family, index] : fonts)
        byIndex[index] = &family;
    for (std::size_t i = 0; i < byIndex.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset0 ";
        appendEscaped(out, *byIndex[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    std::vector<QRgb> colorByIndex(colors.size());
    for (const auto& [rgb, index] : colors)
        colorByIndex[index - 1] = rgb;
    for (QRgb rgb : colorByIndex)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
            + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n";
    out += body;
    out += "\n}\n";
    return out;
}

} // namespace zarno::rtf

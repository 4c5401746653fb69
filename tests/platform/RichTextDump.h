#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

// A document as one line per paragraph: alignment, bullet, then each run's
// text with the formats the editor lets a user set.
inline QString dumpFormat(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    QString out = families.isEmpty() ? doc.defaultFont().family() : families.first();
    out += QLatin1Char(' ') + QString::number(f.hasProperty(QTextFormat::FontPointSize)
                                                  ? f.fontPointSize()
                                                  : doc.defaultFont().pointSizeF());
    if (f.fontWeight() >= QFont::DemiBold)
        out += QStringLiteral(" b");
    if (f.fontItalic())
        out += QStringLiteral(" i");
    if (f.fontUnderline())
        out += QStringLiteral(" u");
    if (f.fontStrikeOut())
        out += QStringLiteral(" s");
    if (f.foreground().style() != Qt::NoBrush)
        out += QLatin1Char(' ') + f.foreground().color().name();
    return out;
}

inline QString dumpDocument(const QTextDocument& doc, bool withFormats = true)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QString line = (a & Qt::AlignRight)     ? QStringLiteral("R")
                       : (a & Qt::AlignHCenter) ? QStringLiteral("C")
                       : (a & Qt::AlignJustify) ? QStringLiteral("J")
                                                : QStringLiteral("L");
        if (block.textList())
            line += QStringLiteral("*");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QString text = fragment.text();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                text = QStringLiteral("[image %1x%2]").arg(image.width()).arg(image.height());
            }
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            line += QStringLiteral("|") + text;
            if (withFormats && !f.isImageFormat())
                line += QStringLiteral("{") + dumpFormat(f, doc) + QStringLiteral("}");
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

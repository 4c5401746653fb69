#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include "platform/RtfReader.h"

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
    // What only some documents have is shown only where it is set.
    if (f.hasProperty(zarno::rtf::kUnderlineWordProperty))
        out += QStringLiteral(" u:") + f.property(zarno::rtf::kUnderlineWordProperty).toString();
    else if (f.underlineStyle() > QTextCharFormat::SingleUnderline)
        out += QStringLiteral(" u:%1").arg(int(f.underlineStyle()));
    if (f.background().style() != Qt::NoBrush)
        out += QStringLiteral(" bg") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out += QStringLiteral(" sup");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out += QStringLiteral(" sub");
    if (f.fontCapitalization() == QFont::AllUppercase)
        out += QStringLiteral(" caps");
    if (f.fontCapitalization() == QFont::SmallCaps)
        out += QStringLiteral(" scaps");
    if (f.isAnchor())
        out += QStringLiteral(" link:") + f.anchorHref();
    return out;
}

// The paragraph settings beyond alignment, where any is set.
inline QString dumpBlockFormat(const QTextBlockFormat& f)
{
    QStringList parts;
    const auto add = [&](const char* name, double value) {
        if (value != 0)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    };
    add("li", f.leftMargin());
    add("ri", f.rightMargin());
    add("fi", f.textIndent());
    add("sb", f.topMargin());
    add("sa", f.bottomMargin());
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        parts << QStringLiteral("line=%1/%2").arg(f.lineHeight()).arg(f.lineHeightType());
    for (const QTextOption::Tab& tab : f.tabPositions())
        parts << QStringLiteral("tab=%1/%2").arg(tab.position).arg(int(tab.type));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        parts << QStringLiteral("page");
    return parts.isEmpty() ? QString() : QLatin1Char('{') + parts.join(u' ') + QLatin1Char('}');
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
        if (const QTextList* list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            line += style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare
                        ? QStringLiteral("*")
                        : QLatin1Char('#') + list->itemText(block);
        }
        if (withFormats)
            line += dumpBlockFormat(block.blockFormat());
        if (const QTextTable* table = QTextCursor(block).currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            line = QStringLiteral("[%1,%2]").arg(cell.row()).arg(cell.column()) + line;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            QString text = fragment.text();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                text = QStringLiteral("[image %1x%2]").arg(image.width()).arg(image.height());
            } else if (f.objectType() == zarno::rtf::kHiddenTextObject) {
                text = QStringLiteral("[hidden %1]")
                           .arg(f.property(zarno::rtf::kHiddenTextProperty).toString())
                           .repeated(fragment.length());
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

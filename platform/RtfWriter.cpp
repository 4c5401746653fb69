#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "platform/RtfReader.h"

#include <algorithm>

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

QByteArray number(double value)
{
    return QByteArray::number(qRound(value));
}

QByteArray twips(double pixels)
{
    return number(pixels * kTwipsPerPixel);
}

QByteArray familyClassWord(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::FontStyleHint))
        return "\\fnil";
    switch (format.fontStyleHint()) {
    case QFont::Serif:
        return "\\froman";
    case QFont::SansSerif:
        return "\\fswiss";
    case QFont::TypeWriter:
    case QFont::Monospace:
        return "\\fmodern";
    case QFont::Cursive:
        return "\\fscript";
    case QFont::Decorative:
    case QFont::Fantasy:
        return "\\fdecor";
    default:
        return "\\fnil";
    }
}

QByteArray underlineWord(const QTextCharFormat& format)
{
    if (format.hasProperty(kUnderlineWordProperty))
        return '\\' + format.property(kUnderlineWordProperty).toString().toLatin1();
    const QTextCharFormat::UnderlineStyle style =
        format.hasProperty(QTextFormat::TextUnderlineStyle)
            ? format.underlineStyle()
            : (format.fontUnderline() ? QTextCharFormat::SingleUnderline
                                      : QTextCharFormat::NoUnderline);
    switch (style) {
    case QTextCharFormat::NoUnderline:
        return {};
    case QTextCharFormat::DotLine:
        return "\\uld";
    case QTextCharFormat::DashUnderline:
        return "\\uldash";
    case QTextCharFormat::DashDotLine:
        return "\\uldashd";
    case QTextCharFormat::DashDotDotLine:
        return "\\uldashdd";
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        return "\\ulwave";
    default:
        return "\\ul";
    }
}

int numberFormatOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

QByteArray hexByte(int value)
{
    return "\\'" + QByteArray::number(value & 0xff, 16).rightJustified(2, '0');
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : m_document(document)
    {
        fontIndex(familyOf(QTextCharFormat(), document), "\\fnil");
    }
    QByteArray run();

private:
    int fontIndex(const QString& family, const QByteArray& classWord)
    {
        return m_fonts.try_emplace({family, classWord}, int(m_fonts.size())).first->second;
    }
    int colorIndex(const QColor& color)
    {
        const QRgb rgb = color.rgb() | 0xff000000u;
        return m_colors.try_emplace(rgb, int(m_colors.size()) + 1).first->second;
    }
    void frame(const QTextFrame* frame, bool inTable);
    void table(const QTextTable* table);
    void block(const QTextBlock& block, bool inTable);
    void charProperties(const QTextCharFormat& format);
    void fragment(const QTextFragment& fragment);
    QByteArray listTables() const;

    const QTextDocument& m_document;
    QByteArray m_body;
    std::map<std::pair<QString, QByteArray>, int> m_fonts;
    std::map<QRgb, int> m_colors;
    std::vector<const QTextList*> m_lists; // index + 1 is the list's number
};

void Writer::charProperties(const QTextCharFormat& format)
{
    m_body += "\\f" +
              QByteArray::number(fontIndex(familyOf(format, m_document), familyClassWord(format)));
    m_body += "\\fs" + number(pointSizeOf(format, m_document) * 2);
    if (format.fontWeight() >= QFont::DemiBold)
        m_body += "\\b";
    if (format.fontItalic())
        m_body += "\\i";
    m_body += underlineWord(format);
    if (format.fontStrikeOut())
        m_body += "\\strike";
    if (format.foreground().style() != Qt::NoBrush)
        m_body += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        m_body += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_body += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_body += "\\sub";
    if (format.fontCapitalization() == QFont::AllUppercase)
        m_body += "\\caps";
    else if (format.fontCapitalization() == QFont::SmallCaps)
        m_body += "\\scaps";
}

void Writer::fragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    m_body += '{';
    charProperties(format);
    if (format.objectType() == kHiddenTextObject) {
        m_body += "\\v ";
        const QString hidden = format.property(kHiddenTextProperty).toString();
        for (int i = 0; i < fragment.length(); ++i)
            appendEscaped(m_body, hidden);
    } else if (format.isImageFormat()) {
        m_body += ' ';
        for (int i = 0; i < fragment.length(); ++i)
            appendPicture(m_body, format.toImageFormat(), m_document);
    } else {
        m_body += ' ';
        appendEscaped(m_body, fragment.text());
    }
    m_body += '}';
}

void Writer::block(const QTextBlock& block, bool inTable)
{
    const QTextBlockFormat f = block.blockFormat();
    m_body += "\\pard";
    if (inTable)
        m_body += "\\intbl";
    m_body += alignmentWord(f.alignment());
    const QTextList* list = block.textList();
    if (list) {
        auto found = std::find(m_lists.begin(), m_lists.end(), list);
        if (found == m_lists.end())
            found = m_lists.insert(m_lists.end(), list);
        const int indent = std::clamp(list->format().indent(), 1, 9);
        m_body += "\\ls" + QByteArray::number(int(found - m_lists.begin()) + 1) + "\\ilvl" +
                  QByteArray::number(indent - 1) + "\\fi-360\\li" +
                  QByteArray::number(600 * indent);
    } else {
        if (f.leftMargin() != 0)
            m_body += "\\li" + twips(f.leftMargin());
        if (f.textIndent() != 0)
            m_body += "\\fi" + twips(f.textIndent());
    }
    if (f.rightMargin() != 0)
        m_body += "\\ri" + twips(f.rightMargin());
    if (f.topMargin() != 0)
        m_body += "\\sb" + twips(f.topMargin());
    if (f.bottomMargin() != 0)
        m_body += "\\sa" + twips(f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() > 0 && f.lineHeight() != 100)
            m_body += "\\sl" + number(f.lineHeight() * 240 / 100) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        m_body += "\\sl" + twips(f.lineHeight()) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        m_body += "\\sl-" + twips(f.lineHeight()) + "\\slmult0";
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_body += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_body += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_body += "\\tqdec";
        m_body += "\\tx" + twips(tab.position);
    }
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_body += "\\pagebb";
    if (f.headingLevel() > 0 && f.headingLevel() <= 9)
        m_body += "\\outlinelevel" + QByteArray::number(f.headingLevel() - 1);
    m_body += ' ';
    if (list) {
        // The marker as text, for readers without lists
        m_body += "{\\listtext ";
        appendEscaped(m_body, list->itemText(block));
        m_body += "\\tab}";
    }
    QString link;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        if (href != link) {
            if (!link.isEmpty())
                m_body += "}}}";
            link = href;
            if (!link.isEmpty()) {
                QString instruction = QStringLiteral("HYPERLINK ");
                QString target = link;
                target.replace(u'"', QLatin1String("%22"));
                if (target.startsWith(u'#'))
                    instruction += QStringLiteral("\\l \"") + target.mid(1) + u'"';
                else
                    instruction += u'"' + target + u'"';
                m_body += "{\\field{\\*\\fldinst{";
                appendEscaped(m_body, instruction);
                m_body += "}}{\\fldrslt{";
            }
        }
        fragment(it.fragment());
    }
    if (!link.isEmpty())
        m_body += "}}}";
}

// The blocks of a frame in order; a frame that is not a table is written
// as its paragraphs.
void Writer::frame(const QTextFrame* frame, bool inTable)
{
    bool first = true;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (!first && !m_body.endsWith("\\row\n"))
            m_body += "\\par\n";
        first = false;
        if (const QTextFrame* child = it.currentFrame()) {
            const auto* childTable = qobject_cast<const QTextTable*>(child);
            if (childTable && !inTable)
                table(childTable);
            else
                this->frame(child, inTable);
        } else {
            block(it.currentBlock(), inTable);
        }
    }
}

void Writer::table(const QTextTable* table)
{
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    constexpr double kTableTwips = 9360;
    QList<int> edges;
    double left = 0;
    for (int c = 0; c < columns; ++c) {
        double width = kTableTwips / columns;
        if (c < constraints.size()) {
            const QTextLength& length = constraints[c];
            if (length.type() == QTextLength::FixedLength)
                width = length.rawValue() * kTwipsPerPixel;
            else if (length.type() == QTextLength::PercentageLength)
                width = length.rawValue() * kTableTwips / 100;
        }
        left += std::max(width, double(kTwipsPerPixel));
        edges << qRound(left);
    }
    for (int r = 0; r < table->rows(); ++r) {
        m_body += "\\trowd\\trgaph108";
        for (int edge : edges)
            m_body += "\\cellx" + QByteArray::number(edge);
        m_body += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() == r && cell.column() == c) {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (!first)
                        m_body += "\\par\n";
                    first = false;
                    if (const QTextFrame* inner = it.currentFrame())
                        frame(inner, true);
                    else
                        block(it.currentBlock(), true);
                }
                // An empty paragraph just before \cell is read as none: a
                // cell that ends in one says so with a paragraph mark.
                const QTextBlock last = cell.lastCursorPosition().block();
                if (last.length() == 1 && last != cell.firstCursorPosition().block())
                    m_body += "\\par ";
            } else {
                m_body += "\\pard\\intbl ";
            }
            m_body += "\\cell\n";
        }
        m_body += "\\row\n";
    }
}

QByteArray Writer::listTables() const
{
    if (m_lists.empty())
        return {};
    QByteArray out = "{\\*\\listtable";
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat f = m_lists[i]->format();
        const int nfc = numberFormatOf(f.style());
        out += "\n{\\list\\listtemplateid" + QByteArray::number(int(i) + 1);
        for (int level = 0; level < 9; ++level) {
            out += "{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                   QByteArray::number(nfc) +
                   "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1{\\leveltext";
            if (nfc == 23) {
                out += hexByte(1) + "\\u8226 ?;}{\\levelnumbers;}";
            } else {
                const auto escaped = [](const QString& text) {
                    QByteArray e;
                    appendEscaped(e, QString(text).replace(u';', u','));
                    return e;
                };
                const QString prefix = f.numberPrefix();
                const QString suffix = f.hasProperty(QTextFormat::ListNumberSuffix)
                                           ? f.numberSuffix()
                                           : QStringLiteral(".");
                out += hexByte(int(prefix.size() + 1 + suffix.size())) + escaped(prefix) +
                       hexByte(level) + escaped(suffix) + ";}{\\levelnumbers" +
                       hexByte(int(prefix.size()) + 1) + ";}";
            }
            out += "\\fi-360\\li" + QByteArray::number(600 * (level + 1)) + '}';
        }
        out += "\\listid" + QByteArray::number(int(i) + 1) + '}';
    }
    out += "}\n{\\*\\listoverridetable";
    for (std::size_t i = 0; i < m_lists.size(); ++i)
        out += "{\\listoverride\\listid" + QByteArray::number(int(i) + 1) +
               "\\listoverridecount0\\ls" + QByteArray::number(int(i) + 1) + '}';
    out += "}\n";
    return out;
}

QByteArray Writer::run()
{
    frame(m_document.rootFrame(), false);

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    std::vector<const std::pair<QString, QByteArray>*> byIndex(m_fonts.size());
    for (const auto& [font, index] : m_fonts)
        byIndex[index] = &font;
    for (std::size_t i = 0; i < byIndex.size(); ++i) {
        out += "{\\f" + QByteArray::number(int(i)) + byIndex[i]->second + "\\fcharset0 ";
        appendEscaped(out, byIndex[i]->first);
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    std::vector<QRgb> colorByIndex(m_colors.size());
    for (const auto& [rgb, index] : m_colors)
        colorByIndex[index - 1] = rgb;
    for (QRgb rgb : colorByIndex)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb))
            + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    out += "}\n";
    out += listTables();
    out += m_body;
    out += "\n}\n";
    return out;
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    return Writer(document).run();
}

} // namespace zarno::rtf

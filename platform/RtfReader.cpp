#include "platform/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>

#include <cstring>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zarno::rtf {

namespace {

constexpr double kDefaultPointSize = 12.0;
constexpr double kMaxPointSize = 1638.0;
constexpr int kTwipsPerPixel = 15;
constexpr int kMaxControlWordLetters = 32;
constexpr int kDefaultCodepage = 1252;

enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    BulletText,
    FieldInstruction,
    ListTable,
    ListOverrideTable,
    LevelText,
    Numbering,
    NumberingBefore,
    NumberingAfter
};

enum class Vertical { Normal, Super, Sub };

struct CharProps {
    int font = -1;
    double pointSize = kDefaultPointSize;
    bool bold = false;
    bool italic = false;
    QByteArray underline; // the control word of the underline, empty for none
    bool strike = false;
    int color = 0;
    int highlight = 0;
    Vertical vertical = Vertical::Normal;
    QFont::Capitalization caps = QFont::MixedCase;
    bool hidden = false;
    QString link;
    bool operator==(const CharProps&) const = default;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharProps chars;
    int unicodeSkip = 1;
    QString fieldLink; // target of the hyperlink field this group belongs to
};

// Old-style paragraph numbering (\pn)
struct Numbering {
    bool active = false;
    bool bullet = false;
    int format = 0; // as \levelnfc
    int start = 1;
    int level = 0;
    QString before;
    QString after;
};

struct ListLevel {
    int format = 0;
    int start = 1;
    QString prefix;
    QString suffix = QStringLiteral(".");
};

struct ListDefinition {
    int id = 0;
    std::vector<ListLevel> levels;
};

struct Run {
    QString text;
    CharProps chars;
    int picture = -1; // index into the pictures, or -1 for text
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bullet = false; // a marker of its own (\pntext, \listtext)
    QString marker;
    int listOverride = 0;
    int listLevel = 0;
    Numbering numbering;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<QTextOption::Tab> tabs;
    QTextOption::TabType pendingTabType = QTextOption::LeftTab;
    bool pageBreakBefore = false;
    bool afterPageBreak = false;
    int outlineLevel = -1;
    bool inTable = false;
    int row = -1;
    int cell = -1;
    std::vector<Run> runs;
};

struct Font {
    QString name;
    int charset = 0;
    int codepage = 0;
    QFont::StyleHint hint = QFont::AnyStyle;
};

struct Picture {
    QImage image;
    int widthTwips = 0;
    int heightTwips = 0;
};

struct PictureInProgress {
    enum Kind { Other, Png, Jpeg } kind = Other;
    QByteArray data;
    int pendingNibble = -1;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
};

int codepageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0; // ANSI, default or symbol: the document's code page
    }
}

QByteArray encodingName(int codepage)
{
    switch (codepage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 10000: return "macintosh";
    default: return "windows-" + QByteArray::number(codepage);
    }
}

QString decodeBytes(const QByteArray& bytes, int codepage)
{
    QStringDecoder decoder(encodingName(codepage).constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Parser {
public:
    explicit Parser(const QByteArray& data) : m_data(data) {}

    bool parse();

    std::vector<Paragraph> paragraphs;
    std::vector<Picture> pictures;
    std::map<int, Font> fonts;
    std::vector<std::optional<QRgb>> colors;
    std::vector<ListDefinition> lists;
    std::map<int, int> listOfOverride;            // \ls number to \listid
    std::map<int, std::vector<int>> rowCellEdges; // row to its \cellx edges
    int defaultFont = 0;

private:
    GroupState& state() { return m_stack.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray& word, bool hasNumber, int number);
    void controlSymbol(char symbol);
    void destinationWord(const QByteArray& word);
    void text(const QString& chars);
    void textByte(char byte);
    void flushBytes();
    void endParagraph(bool byCell = false);
    void endRow();
    void finishFieldInstruction();
    void paragraphWord(const QByteArray& word, bool hasNumber, int number);
    void listWord(const QByteArray& word, int number);
    void emitToDocument(const QString& chars);
    void pictureData(char c);
    void finishPicture();
    int currentCodepage() const;
    bool consumeSkip();

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    bool m_ignorableNext = false;
    int m_pendingSkip = 0;
    QByteArray m_pendingBytes;
    int m_pendingCodepage = 0;
    int m_ansiCodepage = kDefaultCodepage;
    bool m_cellPending = false;
    Paragraph m_para;
    // Font table entry being read
    int m_fontIndex = 0;
    Font m_font;
    // Colour table entry being read
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    PictureInProgress m_picture;
    bool m_depthExceeded = false;
    QString m_fieldInstruction;
    QString m_levelText;
    int m_overrideListId = 0;
    int m_row = 0;
    int m_cell = 0;
    std::vector<int> m_cellEdges;
};

void Parser::openGroup()
{
    flushBytes();
    m_pendingSkip = 0;
    if (int(m_stack.size()) > kMaxGroupDepth) {
        m_depthExceeded = true;
        return;
    }
    GroupState next = m_stack.empty() ? GroupState{} : m_stack.back();
    if (next.dest == Dest::FontTable)
        m_font = Font{};
    m_stack.push_back(next);
}

void Parser::closeGroup()
{
    flushBytes();
    m_pendingSkip = 0;
    if (m_stack.size() <= 1) {
        // The outermost group stays open: anything after it is still read.
        return;
    }
    const Dest closing = state().dest;
    const QString closingText = closing == Dest::LevelText ? m_levelText : QString();
    m_stack.pop_back();
    if (closing == Dest::Picture && state().dest != Dest::Picture)
        finishPicture();
    if (closing == Dest::FieldInstruction && state().dest != Dest::FieldInstruction)
        finishFieldInstruction();
    if (closing == Dest::LevelText && state().dest == Dest::ListTable && !lists.empty() &&
        !lists.back().levels.empty()) {
        // The level's text: its length, then text with its own number as a
        // placeholder character below 9. Only a single number is kept.
        ListLevel& level = lists.back().levels.back();
        const QString shown = closingText.mid(1);
        int numbers = 0;
        qsizetype at = -1;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i].unicode() < 9) {
                ++numbers;
                at = i;
            }
        }
        if (numbers == 1) {
            level.prefix = shown.left(at);
            level.suffix = shown.mid(at + 1);
        }
    }
    if (closing == Dest::FontTable && state().dest == Dest::FontTable && !m_font.name.isEmpty()) {
        fonts[m_fontIndex] = m_font;
        m_font = Font{};
    }
}

bool Parser::parse()
{
    m_stack.push_back(GroupState{});
    const qsizetype size = m_data.size();
    while (m_pos < size && !m_depthExceeded) {
        const char c = m_data[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            if (m_pos >= size)
                break;
            const char next = m_data[m_pos];
            if (!isLetter(next)) {
                ++m_pos;
                controlSymbol(next);
                continue;
            }
            QByteArray word;
            while (m_pos < size && isLetter(m_data[m_pos])) {
                if (word.size() < kMaxControlWordLetters)
                    word.append(m_data[m_pos]);
                ++m_pos;
            }
            bool negative = false;
            if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size
                && m_data[m_pos + 1] >= '0' && m_data[m_pos + 1] <= '9') {
                negative = true;
                ++m_pos;
            }
            bool hasNumber = false;
            qint64 value = 0;
            while (m_pos < size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
                hasNumber = true;
                value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'),
                                         qint64(std::numeric_limits<int>::max()) + 1);
                ++m_pos;
            }
            if (negative)
                value = -value;
            value = std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max());
            if (m_pos < size && m_data[m_pos] == ' ')
                ++m_pos;
            controlWord(word, hasNumber, int(value));
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (state().dest == Dest::Picture) {
            pictureData(c);
        } else {
            if (consumeSkip())
                continue;
            textByte(c);
        }
    }
    if (m_depthExceeded)
        return false;
    flushBytes();
    if (m_stack.size() > 1 && state().dest == Dest::Picture)
        finishPicture();
    if (m_font.name.size() && m_stack.size() > 1 && m_stack[m_stack.size() - 2].dest == Dest::FontTable)
        fonts[m_fontIndex] = m_font;
    if (m_para.inTable) {
        m_para.row = m_row;
        m_para.cell = m_cell;
        rowCellEdges.try_emplace(m_row, m_cellEdges);
    }
    paragraphs.push_back(std::move(m_para));
    return true;
}

bool Parser::consumeSkip()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

int Parser::currentCodepage() const
{
    const auto found = fonts.find(m_stack.back().chars.font < 0 ? defaultFont
                                                                : m_stack.back().chars.font);
    if (found != fonts.end()) {
        if (found->second.codepage > 0)
            return found->second.codepage;
        if (const int cp = codepageOfCharset(found->second.charset))
            return cp;
    }
    return m_ansiCodepage;
}

void Parser::textByte(char byte)
{
    if (static_cast<unsigned char>(byte) < 0x80) {
        flushBytes();
        if (byte == '\t')
            text(QStringLiteral("\t"));
        if (static_cast<unsigned char>(byte) < 0x20)
            return;
        text(QString(QChar(byte)));
        return;
    }
    const int codepage = currentCodepage();
    if (!m_pendingBytes.isEmpty() && codepage != m_pendingCodepage)
        flushBytes();
    m_pendingCodepage = codepage;
    m_pendingBytes.append(byte);
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_pendingBytes, {});
    text(decodeBytes(bytes, m_pendingCodepage));
}

void Parser::text(const QString& chars)
{
    switch (state().dest) {
    case Dest::Text:
        emitToDocument(chars);
        break;
    case Dest::FontTable:
        for (QChar ch : chars) {
            if (ch == u';') {
                if (!m_font.name.isEmpty())
                    fonts[m_fontIndex] = m_font;
                m_font = Font{};
            } else {
                m_font.name.append(ch);
            }
        }
        break;
    case Dest::ColorTable:
        for (QChar ch : chars) {
            if (ch != u';')
                continue;
            if (m_colorSet)
                colors.push_back(qRgb(m_red, m_green, m_blue));
            else
                colors.push_back(std::nullopt);
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    case Dest::FieldInstruction:
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction += chars;
        break;
    case Dest::LevelText:
        for (QChar ch : chars) {
            if (ch != u';' && m_levelText.size() < 64)
                m_levelText.append(ch);
        }
        break;
    case Dest::NumberingBefore:
        m_para.numbering.before = (m_para.numbering.before + chars).left(32);
        break;
    case Dest::NumberingAfter:
        m_para.numbering.after = (m_para.numbering.after + chars).left(32);
        break;
    case Dest::BulletText:
        m_para.marker = (m_para.marker + chars).left(32);
        break;
    default:
        break;
    }
}

void Parser::finishFieldInstruction()
{
    // HYPERLINK "target" with its switches; \l names a place in the document.
    QStringList words;
    QString current;
    bool quoted = false;
    bool any = false;
    for (QChar ch : std::as_const(m_fieldInstruction)) {
        if (ch == u'"') {
            if (quoted) {
                words << current;
                current.clear();
                any = false;
            } else if (any) {
                words << current;
                current.clear();
                any = false;
            }
            quoted = !quoted;
            if (quoted)
                any = true;
        } else if (!quoted && ch.isSpace()) {
            if (any)
                words << current;
            current.clear();
            any = false;
        } else {
            current += ch;
            any = true;
        }
    }
    if (any)
        words << current;
    m_fieldInstruction.clear();
    if (words.isEmpty() || words.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return;
    QString target;
    QString place;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("\\l") || w == QLatin1String("\\o") || w == QLatin1String("\\t")) {
            if (i + 1 < words.size() && w == QLatin1String("\\l"))
                place = words[i + 1];
            ++i;
        } else if (w.startsWith(u'\\')) {
            continue;
        } else if (target.isEmpty()) {
            target = w;
        }
    }
    if (!place.isEmpty())
        target += u'#' + place;
    state().fieldLink = target;
}

void Parser::emitToDocument(const QString& chars)
{
    if (m_cellPending) {
        m_cellPending = false;
        emitToDocument(QStringLiteral("\t"));
    }
    if (chars.isEmpty())
        return;
    const CharProps& props = state().chars;
    // Hidden text is one stretch whatever its formats: it is never shown.
    const bool joins =
        !m_para.runs.empty() && m_para.runs.back().picture < 0 &&
        (m_para.runs.back().chars == props || (props.hidden && m_para.runs.back().chars.hidden));
    if (joins)
        m_para.runs.back().text.append(chars);
    else
        m_para.runs.push_back(Run{chars, props, -1});
}

void Parser::endParagraph(bool byCell)
{
    flushBytes();
    m_cellPending = false;
    // The paragraph's properties go on to the next one until \pard.
    Paragraph next = m_para;
    next.runs.clear();
    next.marker.clear();
    next.afterPageBreak = false;
    next.row = next.cell = -1;
    if (m_para.inTable || byCell) {
        m_para.inTable = true;
        m_para.row = m_row;
        m_para.cell = m_cell;
        // A cell's text that ends in \par has no further paragraph.
        const bool emptyTail = byCell && m_para.runs.empty() && !paragraphs.empty() &&
                               paragraphs.back().inTable && paragraphs.back().row == m_row &&
                               paragraphs.back().cell == m_cell;
        if (!emptyTail)
            paragraphs.push_back(std::move(m_para));
        if (byCell)
            ++m_cell;
    } else {
        paragraphs.push_back(std::move(m_para));
    }
    m_para = std::move(next);
}

void Parser::endRow()
{
    flushBytes();
    m_cellPending = false;
    if (!m_para.runs.empty())
        endParagraph(true);
    m_para.runs.clear();
    m_para.marker.clear();
    rowCellEdges[m_row] = m_cellEdges;
    ++m_row;
    m_cell = 0;
}

void Parser::pictureData(char c)
{
    const int nibble = hexValue(c);
    if (nibble < 0)
        return;
    if (m_picture.pendingNibble < 0) {
        m_picture.pendingNibble = nibble;
    } else {
        m_picture.data.append(char(m_picture.pendingNibble << 4 | nibble));
        m_picture.pendingNibble = -1;
    }
}

void Parser::finishPicture()
{
    PictureInProgress done = std::exchange(m_picture, {});
    if (done.kind == PictureInProgress::Other || m_stack.back().dest != Dest::Text ||
        state().chars.hidden)
        return;
    QImage image = QImage::fromData(done.data, done.kind == PictureInProgress::Png ? "PNG" : "JPEG");
    if (image.isNull())
        return;
    Picture picture{image, 0, 0};
    const auto scaled = [](int goal, int scale) {
        return int(std::clamp<qint64>(qint64(goal) * std::clamp(scale, 1, 10000) / 100, 0, 1 << 24));
    };
    picture.widthTwips = done.goalWidth > 0 ? scaled(done.goalWidth, done.scaleX)
                                            : image.width() * kTwipsPerPixel;
    picture.heightTwips = done.goalHeight > 0 ? scaled(done.goalHeight, done.scaleY)
                                              : image.height() * kTwipsPerPixel;
    pictures.push_back(std::move(picture));
    if (m_cellPending) {
        m_cellPending = false;
        emitToDocument(QStringLiteral("\t"));
    }
    m_para.runs.push_back(Run{QString(), state().chars, int(pictures.size()) - 1});
}

void Parser::controlSymbol(char symbol)
{
    if (symbol == '*') {
        m_ignorableNext = true;
        return;
    }
    if (symbol == '\'') {
        int value = -1;
        if (m_pos + 1 < m_data.size()) {
            const int high = hexValue(m_data[m_pos]);
            const int low = hexValue(m_data[m_pos + 1]);
            if (high >= 0 && low >= 0) {
                value = high << 4 | low;
                m_pos += 2;
            }
        }
        if (value < 0 || consumeSkip())
            return;
        if (state().dest == Dest::Picture)
            return;
        if (state().dest == Dest::LevelText) {
            if (m_levelText.size() < 64)
                m_levelText.append(QChar(value));
            return;
        }
        textByte(char(value));
        return;
    }
    if (state().dest == Dest::Picture)
        return;
    if (consumeSkip())
        return;
    flushBytes();
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        text(QString(QChar(symbol)));
        break;
    case '~':
        text(QString(QChar(0x00A0)));
        break;
    case '_':
        text(QString(QChar(0x2011)));
        break;
    case '\r':
    case '\n':
        if (state().dest == Dest::Text)
            endParagraph();
        break;
    default:
        break; // \- optional hyphen, \: index entries and the rest show nothing
    }
}

void Parser::destinationWord(const QByteArray& word)
{
    GroupState& s = state();
    if (word == "fonttbl")
        s.dest = Dest::FontTable;
    else if (word == "colortbl")
        s.dest = Dest::ColorTable;
    else if (word == "pict") {
        s.dest = Dest::Picture;
        m_picture = PictureInProgress{};
    } else if (word == "pntext" || word == "listtext") {
        s.dest = Dest::BulletText;
        m_para.bullet = true;
        m_para.marker.clear();
    } else if (word == "fldinst") {
        s.dest = Dest::FieldInstruction;
        m_fieldInstruction.clear();
    } else if (word == "listtable") {
        s.dest = Dest::ListTable;
    } else if (word == "listoverridetable") {
        s.dest = Dest::ListOverrideTable;
    } else if (word == "pn") {
        s.dest = Dest::Numbering;
        m_para.numbering = Numbering{};
        m_para.numbering.active = true;
    } else {
        s.dest = Dest::Skip;
    }
}

void Parser::controlWord(const QByteArray& word, bool hasNumber, int number)
{
    static const QList<QByteArray> destinations = {
        "fonttbl", "colortbl", "pict", "pntext", "listtext", "pn", "stylesheet", "info",
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "footnote", "fldinst", "listtable", "listoverridetable", "rsidtbl", "generator",
        "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "object",
        "objdata", "nonshppict", "revtbl", "filetbl", "annotation", "atnid", "atnauthor",
        "bkmkstart", "bkmkend", "comment", "doccomm", "author", "title", "subject", "keywords",
        "operator", "company", "private", "userprops", "template", "xe", "tc", "txe", "shpinst",
        "sp", "sn", "sv", "mmathPr", "pgdsctbl", "wgrffmtfilter", "fchars", "lchars"};

    const bool ignorable = std::exchange(m_ignorableNext, false);
    GroupState& s = state();

    if (word == "bin") {
        flushBytes();
        const qsizetype length = std::clamp<qsizetype>(number, 0, m_data.size() - m_pos);
        if (s.dest == Dest::Picture)
            m_picture.data.append(m_data.constData() + m_pos, length);
        m_pos += length;
        return;
    }

    if (s.dest == Dest::Skip)
        return;

    if (s.dest == Dest::ListTable || s.dest == Dest::ListOverrideTable) {
        listWord(word, number);
        return;
    }
    if (s.dest == Dest::Numbering) {
        Numbering& n = m_para.numbering;
        if (word == "pnlvlblt") {
            n.bullet = true;
        } else if (word == "pnlvlbody") {
            n.bullet = false;
        } else if (word == "pnlvl") {
            n.level = std::clamp(number - 1, 0, 8);
        } else if (word == "pnlvlcont") {
            n.active = false;
        } else if (word == "pndec") {
            n.format = 0;
        } else if (word == "pnucrm") {
            n.format = 1;
        } else if (word == "pnlcrm") {
            n.format = 2;
        } else if (word == "pnucltr") {
            n.format = 3;
        } else if (word == "pnlcltr") {
            n.format = 4;
        } else if (word == "pnstart") {
            n.start = std::max(number, 0);
        } else if (word == "pntxtb") {
            s.dest = Dest::NumberingBefore;
            n.before.clear();
        } else if (word == "pntxta") {
            s.dest = Dest::NumberingAfter;
            n.after.clear();
        }
        return;
    }

    if (destinations.contains(word)) {
        flushBytes();
        if (s.dest == Dest::Text || s.dest == Dest::FontTable || word == "pict")
            destinationWord(word);
        else
            s.dest = Dest::Skip;
        return;
    }
    if (ignorable) {
        // An optional destination this reader does not know
        flushBytes();
        s.dest = Dest::Skip;
        return;
    }

    if (s.dest == Dest::Picture) {
        if (word == "pngblip")
            m_picture.kind = PictureInProgress::Png;
        else if (word == "jpegblip")
            m_picture.kind = PictureInProgress::Jpeg;
        else if (word == "picwgoal")
            m_picture.goalWidth = number;
        else if (word == "pichgoal")
            m_picture.goalHeight = number;
        else if (word == "picscalex")
            m_picture.scaleX = number;
        else if (word == "picscaley")
            m_picture.scaleY = number;
        return;
    }

    if (word == "u") {
        if (consumeSkip())
            return;
        flushBytes();
        const int code = number < 0 ? number + 65536 : number;
        if (code > 0 && code <= 0xFFFF) {
            if (s.dest == Dest::LevelText && m_levelText.size() < 64)
                m_levelText.append(QChar(char16_t(code)));
            else
                text(QString(QChar(char16_t(code))));
        }
        m_pendingSkip = state().unicodeSkip;
        return;
    }
    if (word == "uc") {
        s.unicodeSkip = std::clamp(number, 0, 16);
        return;
    }
    if (consumeSkip())
        return;

    if (s.dest == Dest::FontTable) {
        if (word == "f")
            m_fontIndex = number;
        else if (word == "fcharset")
            m_font.charset = number;
        else if (word == "cpg")
            m_font.codepage = number;
        else if (word == "froman")
            m_font.hint = QFont::Serif;
        else if (word == "fswiss")
            m_font.hint = QFont::SansSerif;
        else if (word == "fmodern")
            m_font.hint = QFont::TypeWriter;
        else if (word == "fscript")
            m_font.hint = QFont::Cursive;
        else if (word == "fdecor")
            m_font.hint = QFont::Decorative;
        return;
    }
    if (s.dest == Dest::ColorTable) {
        const int component = std::clamp(number, 0, 255);
        if (word == "red")
            m_red = component;
        else if (word == "green")
            m_green = component;
        else if (word == "blue")
            m_blue = component;
        else
            return;
        m_colorSet = true;
        return;
    }

    const bool on = !hasNumber || number != 0;
    CharProps& c = s.chars;
    if (word == "ansicpg") {
        m_ansiCodepage = number > 0 ? number : kDefaultCodepage;
    } else if (word == "deff") {
        defaultFont = number;
    } else if (word == "f") {
        flushBytes();
        c.font = number;
    } else if (word == "fs") {
        c.pointSize = std::clamp(number / 2.0, 1.0, kMaxPointSize);
    } else if (word == "b") {
        c.bold = on;
    } else if (word == "i") {
        c.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth" ||
               word == "uldash" || word == "uldashd" || word == "uldashdd" || word == "ulwave" ||
               word == "ulthd" || word == "ulthdash" || word == "ulhwave" || word == "ululdbwave" ||
               word == "ulldash" || word == "ulthldash" || word == "ulthdashd" ||
               word == "ulthdashdd") {
        c.underline = on ? word : QByteArray();
    } else if (word == "ulnone") {
        c.underline.clear();
    } else if (word == "strike" || word == "striked") {
        c.strike = on;
    } else if (word == "cf") {
        c.color = std::max(number, 0);
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        c.highlight = std::max(number, 0);
    } else if (word == "super") {
        c.vertical = on ? Vertical::Super : Vertical::Normal;
    } else if (word == "sub") {
        c.vertical = on ? Vertical::Sub : Vertical::Normal;
    } else if (word == "nosupersub") {
        c.vertical = Vertical::Normal;
    } else if (word == "caps") {
        c.caps = on ? QFont::AllUppercase : QFont::MixedCase;
    } else if (word == "scaps") {
        c.caps = on ? QFont::SmallCaps : QFont::MixedCase;
    } else if (word == "v" || word == "deleted") {
        // Text a reviewer deleted is not part of what the document shows.
        flushBytes();
        c.hidden = on;
    } else if (word == "plain") {
        flushBytes();
        const QString link = c.link;
        c = CharProps{};
        c.link = link;
    } else if (word == "fldrslt") {
        c.link = s.fieldLink;
    } else if (s.dest == Dest::Text) {
        paragraphWord(word, hasNumber, number);
    }
}

void Parser::listWord(const QByteArray& word, int number)
{
    if (state().dest == Dest::ListOverrideTable) {
        if (word == "listoverride")
            m_overrideListId = 0;
        else if (word == "listid")
            m_overrideListId = number;
        else if (word == "ls")
            listOfOverride[number] = m_overrideListId;
        return;
    }
    if (word == "list") {
        if (lists.size() < 1000)
            lists.emplace_back();
    } else if (lists.empty()) {
        return;
    } else if (word == "listid") {
        lists.back().id = number;
    } else if (word == "listlevel") {
        if (lists.back().levels.size() < 9)
            lists.back().levels.emplace_back();
    } else if (lists.back().levels.empty()) {
        return;
    } else if (word == "levelnfc" || word == "levelnfcn") {
        lists.back().levels.back().format = number;
    } else if (word == "levelstartat") {
        lists.back().levels.back().start = std::max(number, 0);
    } else if (word == "leveltext") {
        state().dest = Dest::LevelText;
        m_levelText.clear();
    } else if (word == "levelnumbers" || word == "listname") {
        state().dest = Dest::Skip;
    }
}

void Parser::paragraphWord(const QByteArray& word, bool hasNumber, int number)
{
    Paragraph& p = m_para;
    const int twips = std::clamp(number, -31680, 31680);
    if (word == "pard") {
        Paragraph reset;
        reset.runs = std::move(p.runs);
        reset.marker = std::move(p.marker);
        reset.bullet = p.bullet && !reset.runs.empty();
        reset.afterPageBreak = p.afterPageBreak;
        p = std::move(reset);
    } else if (word == "ql") {
        p.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        p.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        p.alignment = Qt::AlignHCenter;
    } else if (word == "qj") {
        p.alignment = Qt::AlignJustify;
    } else if (word == "ls") {
        p.listOverride = std::max(number, 0);
        p.bullet = p.bullet || number > 0;
    } else if (word == "ilvl") {
        p.listLevel = std::clamp(number, 0, 8);
    } else if (word == "li" || word == "lin") {
        p.leftIndent = twips;
    } else if (word == "ri" || word == "rin") {
        p.rightIndent = twips;
    } else if (word == "fi") {
        p.firstIndent = twips;
    } else if (word == "sb") {
        p.spaceBefore = std::max(twips, 0);
    } else if (word == "sa") {
        p.spaceAfter = std::max(twips, 0);
    } else if (word == "sl") {
        p.lineSpacing = twips;
    } else if (word == "slmult") {
        p.lineMultiple = number == 1;
    } else if (word == "tqr") {
        p.pendingTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        p.pendingTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        p.pendingTabType = QTextOption::DelimiterTab;
    } else if (word == "tx") {
        if (p.tabs.size() < 64) {
            QTextOption::Tab tab(double(std::max(twips, 0)) / kTwipsPerPixel, p.pendingTabType);
            if (tab.type == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char('.');
            p.tabs.push_back(tab);
        }
        p.pendingTabType = QTextOption::LeftTab;
    } else if (word == "pagebb") {
        p.pageBreakBefore = !hasNumber || number != 0;
    } else if (word == "outlinelevel") {
        p.outlineLevel = number >= 0 && number < 9 ? number : -1;
    } else if (word == "intbl") {
        p.inTable = true;
    } else if (word == "trowd") {
        m_cellEdges.clear();
    } else if (word == "cellx") {
        if (m_cellEdges.size() < 64)
            m_cellEdges.push_back(twips);
    } else if (word == "cell") {
        endParagraph(true);
    } else if (word == "row") {
        endRow();
    } else if (word == "par" || word == "nestrow" || word == "sect") {
        endParagraph();
    } else if (word == "page") {
        endParagraph();
        m_para.afterPageBreak = true;
    } else if (word == "line") {
        flushBytes();
        text(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        flushBytes();
        text(QStringLiteral("\t"));
    } else if (word == "nestcell") {
        flushBytes();
        m_cellPending = true;
    } else if (word == "emdash") {
        text(QString(QChar(0x2014)));
    } else if (word == "endash") {
        text(QString(QChar(0x2013)));
    } else if (word == "lquote") {
        text(QString(QChar(0x2018)));
    } else if (word == "rquote") {
        text(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
        text(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
        text(QString(QChar(0x201D)));
    } else if (word == "bullet") {
        text(QString(QChar(0x2022)));
    }
}

// Lays hidden text out with no width and draws nothing of it.
class HiddenTextHandler final : public QObject, public QTextObjectInterface {
public:
    using QObject::QObject;
    // Stands in for the meta-object cast: the handler is found as an
    // interface of this object.
    void* qt_metacast(const char* name) override
    {
        if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
            return static_cast<QTextObjectInterface*>(this);
        return QObject::qt_metacast(name);
    }
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {0, 0}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

QTextListFormat::Style styleOfNumberFormat(int format)
{
    switch (format) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

struct ListShape {
    QString key;
    QTextListFormat format;
};

// A marker written out as text ("3.", "a)") stands for a numbered list,
// anything else for a bullet.
QTextListFormat::Style styleOfMarker(const QString& marker)
{
    const QString shown = marker.trimmed();
    return !shown.isEmpty() && shown[0].isDigit() ? QTextListFormat::ListDecimal
                                                  : QTextListFormat::ListDisc;
}

std::optional<ListShape> listOf(const Parser& parser, const Paragraph& para)
{
    ListShape shape;
    QTextListFormat& f = shape.format;
    int level = 0;
    int start = 1;
    if (para.listOverride > 0) {
        level = para.listLevel;
        shape.key = QStringLiteral("ls%1:%2").arg(para.listOverride).arg(level);
        const auto id = parser.listOfOverride.find(para.listOverride);
        const auto def =
            id == parser.listOfOverride.end()
                ? parser.lists.end()
                : std::find_if(parser.lists.begin(), parser.lists.end(),
                               [&](const ListDefinition& d) { return d.id == id->second; });
        if (def != parser.lists.end() && !def->levels.empty()) {
            const ListLevel& l = def->levels[std::min<std::size_t>(level, def->levels.size() - 1)];
            if (l.format == 255)
                return std::nullopt; // a list paragraph without a number
            f.setStyle(styleOfNumberFormat(l.format));
            if (l.format != 23) {
                f.setNumberPrefix(l.prefix);
                f.setNumberSuffix(l.suffix);
            }
            start = l.start;
        } else {
            f.setStyle(styleOfMarker(para.marker));
        }
    } else if (para.numbering.active) {
        level = para.numbering.level;
        shape.key = QStringLiteral("pn:%1").arg(level);
        if (para.numbering.bullet) {
            f.setStyle(QTextListFormat::ListDisc);
        } else {
            f.setStyle(styleOfNumberFormat(para.numbering.format));
            f.setNumberPrefix(para.numbering.before);
            f.setNumberSuffix(para.numbering.after);
            start = para.numbering.start;
        }
    } else if (para.bullet) {
        shape.key = QStringLiteral("pn:0");
        f.setStyle(styleOfMarker(para.marker));
    } else {
        return std::nullopt;
    }
    f.setIndent(level + 1);
    // The editor numbers every list from 1: one that starts elsewhere keeps
    // its numbers as text.
    if (start != 1 && f.style() != QTextListFormat::ListDisc)
        return std::nullopt;
    return shape;
}

QTextBlockFormat blockFormatOf(const Paragraph& para, bool inList)
{
    QTextBlockFormat f;
    f.setAlignment(para.alignment);
    if (!inList) {
        // A list draws its own indent and marker.
        if (para.leftIndent)
            f.setLeftMargin(double(para.leftIndent) / kTwipsPerPixel);
        if (para.firstIndent)
            f.setTextIndent(double(para.firstIndent) / kTwipsPerPixel);
    }
    if (para.rightIndent)
        f.setRightMargin(double(para.rightIndent) / kTwipsPerPixel);
    if (para.spaceBefore)
        f.setTopMargin(double(para.spaceBefore) / kTwipsPerPixel);
    if (para.spaceAfter)
        f.setBottomMargin(double(para.spaceAfter) / kTwipsPerPixel);
    if (para.lineSpacing != 0) {
        if (para.lineMultiple)
            f.setLineHeight(std::abs(para.lineSpacing) * 100.0 / 240,
                            QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            f.setLineHeight(double(para.lineSpacing) / kTwipsPerPixel,
                            QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(double(-para.lineSpacing) / kTwipsPerPixel,
                            QTextBlockFormat::FixedHeight);
    }
    if (!para.tabs.empty())
        f.setTabPositions(QList<QTextOption::Tab>(para.tabs.begin(), para.tabs.end()));
    if (para.pageBreakBefore || para.afterPageBreak)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.outlineLevel >= 0)
        f.setHeadingLevel(para.outlineLevel + 1);
    return f;
}

// The underline kinds the editor draws; the others are drawn as a single
// line and keep their word.
void setUnderline(QTextCharFormat& format, const QByteArray& word)
{
    if (word.isEmpty())
        return;
    static const std::map<QByteArray, QTextCharFormat::UnderlineStyle> drawn = {
        {"ul", QTextCharFormat::SingleUnderline},      {"uld", QTextCharFormat::DotLine},
        {"uldash", QTextCharFormat::DashUnderline},    {"uldashd", QTextCharFormat::DashDotLine},
        {"uldashdd", QTextCharFormat::DashDotDotLine}, {"ulwave", QTextCharFormat::WaveUnderline}};
    const auto found = drawn.find(word);
    if (found != drawn.end()) {
        format.setUnderlineStyle(found->second);
        return;
    }
    format.setUnderlineStyle(word == "ulthd"         ? QTextCharFormat::DotLine
                             : word.contains("wave") ? QTextCharFormat::WaveUnderline
                             : word.contains("dash") ? QTextCharFormat::DashUnderline
                                                     : QTextCharFormat::SingleUnderline);
    format.setProperty(kUnderlineWordProperty, QString::fromLatin1(word));
}

class Builder {
public:
    Builder(const Parser& parser, QTextDocument& document)
        : m_parser(parser), m_document(document), m_cursor(&document)
    {
    }
    void run();

private:
    QTextCharFormat charFormat(const CharProps& chars) const;
    void paragraph(const Paragraph& para, bool newBlock);
    void table(std::size_t from, std::size_t to);

    const Parser& m_parser;
    QTextDocument& m_document;
    QTextCursor m_cursor;
    std::vector<QString> m_pictureNames;
    std::map<QString, QTextList*> m_lists;
};

QTextCharFormat Builder::charFormat(const CharProps& chars) const
{
    QTextCharFormat format;
    const auto font = m_parser.fonts.find(chars.font < 0 ? m_parser.defaultFont : chars.font);
    format.setFontFamilies({font != m_parser.fonts.end() ? font->second.name.trimmed()
                                                         : m_document.defaultFont().family()});
    if (font != m_parser.fonts.end() && font->second.hint != QFont::AnyStyle)
        format.setFontStyleHint(font->second.hint);
    format.setFontPointSize(chars.pointSize);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(false);
    setUnderline(format, chars.underline);
    format.setFontStrikeOut(chars.strike);
    const auto color = [&](int index) -> std::optional<QColor> {
        if (index > 0 && index < int(m_parser.colors.size()) && m_parser.colors[index])
            return QColor(*m_parser.colors[index]);
        return std::nullopt;
    };
    if (const auto fore = color(chars.color))
        format.setForeground(*fore);
    if (const auto back = color(chars.highlight))
        format.setBackground(*back);
    if (chars.vertical != Vertical::Normal)
        format.setVerticalAlignment(chars.vertical == Vertical::Super
                                        ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignSubScript);
    if (chars.caps != QFont::MixedCase)
        format.setFontCapitalization(chars.caps);
    if (!chars.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(chars.link);
    }
    return format;
}

void Builder::paragraph(const Paragraph& para, bool newBlock)
{
    const std::optional<ListShape> list = listOf(m_parser, para);
    // The paragraph's own character format sizes its marker and, when it
    // is empty, its line.
    const auto firstShown = std::find_if(para.runs.begin(), para.runs.end(),
                                         [](const Run& run) { return !run.chars.hidden; });
    const QTextCharFormat blockChars =
        firstShown == para.runs.end() ? QTextCharFormat() : charFormat(firstShown->chars);
    if (newBlock) {
        m_cursor.insertBlock(blockFormatOf(para, bool(list)), blockChars);
    } else {
        m_cursor.setBlockFormat(blockFormatOf(para, bool(list)));
        m_cursor.setBlockCharFormat(blockChars);
    }
    if (!list) {
        // Numbering by paragraph starts again after a paragraph outside it.
        std::erase_if(m_lists, [](const auto& entry) { return entry.first.startsWith(u'p'); });
    } else {
        // A deeper level starts again under each item of its parent.
        const QString prefix = list->key.section(u':', 0, 0) + u':';
        const int level = list->format.indent();
        std::erase_if(m_lists, [&](const auto& entry) {
            return entry.first.startsWith(prefix) &&
                   entry.first.section(u':', 1).toInt() + 1 > level;
        });
        QTextList*& open = m_lists[list->key];
        if (open && open->format() == list->format)
            open->add(m_cursor.block());
        else
            open = m_cursor.createList(list->format);
    }
    if (!list && (para.bullet || para.listOverride > 0 || para.numbering.active) &&
        !para.marker.isEmpty() && !para.runs.empty()) {
        QString marker = para.marker;
        if (!marker.endsWith(u'\t'))
            marker += u'\t';
        m_cursor.insertText(marker, charFormat(para.runs.front().chars));
    }
    for (const Run& run : para.runs) {
        const QTextCharFormat format = charFormat(run.chars);
        if (run.chars.hidden) {
            if (run.picture >= 0)
                continue;
            QTextCharFormat hidden = format;
            hidden.setObjectType(kHiddenTextObject);
            hidden.setProperty(kHiddenTextProperty, run.text);
            m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), hidden);
        } else if (run.picture >= 0) {
            const Picture& picture = m_parser.pictures[run.picture];
            QTextImageFormat image;
            image.merge(format);
            image.setName(m_pictureNames[run.picture]);
            image.setWidth(double(picture.widthTwips) / kTwipsPerPixel);
            image.setHeight(double(picture.heightTwips) / kTwipsPerPixel);
            m_cursor.insertImage(image);
        } else {
            m_cursor.insertText(run.text, format);
        }
    }
}

void Builder::table(std::size_t from, std::size_t to)
{
    const auto& paragraphs = m_parser.paragraphs;
    std::map<int, int> rowOf;
    int columns = 1;
    for (std::size_t i = from; i < to; ++i) {
        rowOf.try_emplace(paragraphs[i].row, int(rowOf.size()));
        columns = std::max(columns, paragraphs[i].cell + 1);
    }
    columns = std::min(columns, 64);
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderCollapse(true);
    const auto edges = m_parser.rowCellEdges.find(rowOf.begin()->first);
    if (edges != m_parser.rowCellEdges.end() && int(edges->second.size()) == columns) {
        QList<QTextLength> widths;
        int left = 0;
        for (int edge : edges->second) {
            widths << QTextLength(QTextLength::FixedLength,
                                  double(std::max(edge - left, kTwipsPerPixel)) / kTwipsPerPixel);
            left = edge;
        }
        format.setColumnWidthConstraints(widths);
    }
    QTextTable* table = m_cursor.insertTable(int(rowOf.size()), columns, format);
    // The cells are filled from the last to the first: text put into a cell
    // moves only the cells after it, so where each cell starts is taken once.
    std::vector<int> cellStarts;
    cellStarts.reserve(std::size_t(table->rows()) * columns);
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < columns; ++c)
            cellStarts.push_back(table->cellAt(r, c).firstPosition());
    std::map<int, std::vector<std::size_t>> byCell;
    for (std::size_t i = from; i < to; ++i)
        byCell[rowOf[paragraphs[i].row] * columns + std::min(paragraphs[i].cell, columns - 1)]
            .push_back(i);
    for (auto cell = byCell.rbegin(); cell != byCell.rend(); ++cell) {
        m_cursor.setPosition(cellStarts[cell->first]);
        m_lists.clear();
        bool first = true;
        for (std::size_t i : cell->second) {
            paragraph(paragraphs[i], !first);
            first = false;
        }
    }
    m_lists.clear();
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
}

void Builder::run()
{
    static int readCount = 0;
    ++readCount;
    m_document.clear();
    prepareDocument(m_document);
    for (std::size_t i = 0; i < m_parser.pictures.size(); ++i) {
        const QString name = QStringLiteral("rtfpicture://%1/%2").arg(readCount).arg(i);
        m_document.addResource(QTextDocument::ImageResource, QUrl(name),
                               m_parser.pictures[i].image);
        m_pictureNames.push_back(name);
    }
    // One edit: the document is laid out once, not after every insertion.
    m_cursor.beginEditBlock();
    const auto& paragraphs = m_parser.paragraphs;
    bool blockToFill = true; // the document's first block, or the one after a table
    for (std::size_t i = 0; i < paragraphs.size();) {
        if (!paragraphs[i].inTable) {
            paragraph(paragraphs[i], !blockToFill);
            blockToFill = false;
            ++i;
            continue;
        }
        // Rows of a table may have more cells than others, but a few wide
        // rows do not make every row that wide: such a table is cut in two.
        std::size_t start = i;
        int rows = 0;
        int columns = 0;
        int cells = 0;
        while (i < paragraphs.size() && paragraphs[i].inTable) {
            const int row = paragraphs[i].row;
            std::size_t next = i;
            int rowCells = 0;
            while (next < paragraphs.size() && paragraphs[next].inTable &&
                   paragraphs[next].row == row) {
                rowCells = std::max(rowCells, std::min(paragraphs[next].cell, 63) + 1);
                ++next;
            }
            const qint64 padded = qint64(rows + 1) * std::max(columns, rowCells);
            if (rows > 0 && padded > 4 * qint64(cells + rowCells) + 256) {
                table(start, i);
                start = i;
                rows = columns = cells = 0;
            }
            ++rows;
            columns = std::max(columns, rowCells);
            cells += rowCells;
            i = next;
        }
        table(start, i);
        blockToFill = true;
    }
    QTextCursor(&m_document).endEditBlock();
}

} // namespace

void prepareDocument(QTextDocument& document)
{
    // Without a GUI application nothing is laid out, and no layout can be made.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (layout->handlerForObject(kHiddenTextObject))
        return;
    layout->registerHandler(kHiddenTextObject, new HiddenTextHandler(layout));
}

QString shownText(const QTextDocument& document)
{
    QString text = document.toPlainText();
    qsizetype removed = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() == kHiddenTextObject) {
                text.remove(fragment.position() - removed, fragment.length());
                removed += fragment.length();
            }
        }
    }
    return text;
}

bool isRtf(const QByteArray& data)
{
    return data.startsWith("{\\rtf");
}

ReadResult read(const QByteArray& data, QTextDocument& document)
{
    if (data.size() > kMaxInputBytes)
        return ReadResult::TooLarge;
    Parser parser(data);
    if (!parser.parse())
        return ReadResult::TooDeep;
    Builder(parser, document).run();
    return ReadResult::Ok;
}

QString decodePlainText(const QByteArray& data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeBytes(data, kDefaultCodepage);
}

} // namespace zarno::rtf

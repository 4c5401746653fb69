#include "platform/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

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

enum class Dest { Text, Skip, FontTable, ColorTable, Picture, BulletText };

struct CharProps {
    int font = -1;
    double pointSize = kDefaultPointSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    bool operator==(const CharProps&) const = default;
};

struct GroupState {
    Dest dest = Dest::Text;
    CharProps chars;
    int unicodeSkip = 1;
};

struct Run {
    QString text;
    CharProps chars;
    int picture = -1; // index into the pictures, or -1 for text
};

struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bullet = false;
    std::vector<Run> runs;
};

struct Font {
    QString name;
    int charset = 0;
    int codepage = 0;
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
    void endParagraph();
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
    m_stack.pop_back();
    if (closing == Dest::Picture && state().dest != Dest::Picture)
        finishPicture();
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
    default:
        break;
    }
}

void Parser::emitToDocument(const QString& chars)
{
    if (m_cellPending) {
        m_cellPending = false;
        emitToDocument(QStringLiteral("\t"));
    }
    const CharProps& props = state().chars;
    if (!m_para.runs.empty() && m_para.runs.back().picture < 0 && m_para.runs.back().chars == props)
        m_para.runs.back().text.append(chars);
    else
        m_para.runs.push_back(Run{chars, props, -1});
}

void Parser::endParagraph()
{
    flushBytes();
    m_cellPending = false;
    Paragraph next;
    next.alignment = m_para.alignment;
    next.bullet = m_para.bullet;
    paragraphs.push_back(std::exchange(m_para, std::move(next)));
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
    if (done.kind == PictureInProgress::Other || m_stack.back().dest != Dest::Text)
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

    if (destinations.contains(word)) {
        flushBytes();
        if (word == "pn" && s.dest == Dest::Text)
            m_para.bullet = true;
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
        if (code > 0 && code <= 0xFFFF)
            text(QString(QChar(char16_t(code))));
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
    } else if (word == "ul") {
        c.underline = on;
    } else if (word == "ulnone") {
        c.underline = false;
    } else if (word == "strike") {
        c.strike = on;
    } else if (word == "cf") {
        c.color = std::max(number, 0);
    } else if (word == "plain") {
        flushBytes();
        c = CharProps{};
    } else if (word == "pard") {
        m_para.alignment = Qt::AlignLeft;
        m_para.bullet = false;
    } else if (word == "ql") {
        m_para.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        m_para.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        m_para.alignment = Qt::AlignHCenter;
    } else if (word == "qj") {
        m_para.alignment = Qt::AlignJustify;
    } else if (word == "ls") {
        m_para.bullet = number > 0;
    } else if (s.dest != Dest::Text) {
        return;
    } else if (word == "par" || word == "row" || word == "nestrow" || word == "sect"
               || word == "page") {
        endParagraph();
    } else if (word == "line") {
        flushBytes();
        text(QString(QChar::LineSeparator));
    } else if (word == "tab") {
        flushBytes();
        text(QStringLiteral("\t"));
    } else if (word == "cell" || word == "nestcell") {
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

void build(const Parser& parser, QTextDocument& document)
{
    static int readCount = 0;
    ++readCount;
    document.clear();
    std::vector<QString> pictureNames;
    for (std::size_t i = 0; i < parser.pictures.size(); ++i) {
        const QString name = QStringLiteral("rtfpicture://%1/%2").arg(readCount).arg(i);
        document.addResource(QTextDocument::ImageResource, QUrl(name), parser.pictures[i].image);
        pictureNames.push_back(name);
    }

    const QFont base = document.defaultFont();
    const auto fontName = [&](int index) {
        const auto found = parser.fonts.find(index < 0 ? parser.defaultFont : index);
        return found != parser.fonts.end() ? found->second.name.trimmed() : base.family();
    };

    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    bool first = true;
    for (const Paragraph& para : parser.paragraphs) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(para.alignment);
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        first = false;
        if (para.bullet) {
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            }
        } else {
            list = nullptr;
        }
        for (const Run& run : para.runs) {
            QTextCharFormat format;
            format.setFontFamilies({fontName(run.chars.font)});
            format.setFontPointSize(run.chars.pointSize);
            format.setFontWeight(run.chars.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.chars.italic);
            format.setFontUnderline(run.chars.underline);
            format.setFontStrikeOut(run.chars.strike);
            const int colorIndex = run.chars.color;
            if (colorIndex > 0 && colorIndex < int(parser.colors.size())
                && parser.colors[colorIndex])
                format.setForeground(QColor(*parser.colors[colorIndex]));
            if (run.picture >= 0) {
                const Picture& picture = parser.pictures[run.picture];
                QTextImageFormat image;
                image.merge(format);
                image.setName(pictureNames[run.picture]);
                image.setWidth(double(picture.widthTwips) / kTwipsPerPixel);
                image.setHeight(double(picture.heightTwips) / kTwipsPerPixel);
                cursor.insertImage(image);
            } else {
                cursor.insertText(run.text, format);
            }
        }
    }
}

} // namespace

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
    build(parser, document);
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

#include "RichTextDump.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>

using namespace zarno;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QString readDump(const QByteArray& rtf, bool withFormats)
{
    QTextDocument doc;
    if (rtf::read(rtf, doc) != rtf::ReadResult::Ok)
        return QStringLiteral("<refused>");
    return dumpDocument(doc, withFormats);
}

QTextCharFormat format(const QString& family, double size, bool bold = false, bool italic = false,
                       bool underline = false, bool strike = false, QColor color = {})
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    if (color.isValid())
        f.setForeground(color);
    return f;
}

QString roundTrip(const QTextDocument& doc)
{
    QTextDocument back;
    if (rtf::read(rtf::write(doc), back) != rtf::ReadResult::Ok)
        return QStringLiteral("<refused>");
    return dumpDocument(back);
}

// A document as a user could make it in the editor, chosen by the seed.
void fillRandomDocument(QTextDocument& doc, quint32 seed)
{
    QRandomGenerator random(seed);
    const QStringList families = {QStringLiteral("Arial"), QStringLiteral("DejaVu Serif"),
                                  QStringLiteral("Courier New")};
    const QList<QColor> colors = {QColor(), Qt::black, Qt::red, Qt::blue, Qt::green, Qt::yellow,
                                  QColor(0x12, 0x34, 0x56)};
    const QString alphabet = QStringLiteral("abc XYZ 019 {}\\;\t\u00e9\u20ac\u0416\u4e2d\u00a0!?");
    QTextCursor cursor(&doc);
    const int blocks = 1 + random.bounded(8);
    for (int b = 0; b < blocks; ++b) {
        QTextBlockFormat blockFormat;
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                            Qt::AlignJustify};
        blockFormat.setAlignment(alignments[random.bounded(4)]);
        if (b == 0)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat);
        if (random.bounded(3) == 0) {
            QTextList* previous = cursor.block().previous().textList();
            if (previous)
                previous->add(cursor.block());
            else
                cursor.createList(QTextListFormat::ListDisc);
        }
        const int runs = random.bounded(5);
        for (int r = 0; r < runs; ++r) {
            QString text;
            const int length = 1 + random.bounded(12);
            for (int i = 0; i < length; ++i)
                text += alphabet[random.bounded(alphabet.size())];
            if (random.bounded(6) == 0)
                text += QChar::LineSeparator;
            cursor.insertText(text, format(families[random.bounded(families.size())],
                                           8 + random.bounded(35) * 0.5, random.bounded(2),
                                           random.bounded(2), random.bounded(2), random.bounded(2),
                                           colors[random.bounded(colors.size())]));
        }
    }
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsFixtures_data();
    void readsFixtures();
    void readsPicturesOfBothKinds();
    void tellsRichTextFromPlain();
    void decodesPlainTextAsUtf8OrWindows1252();
    void malformedInputIsReadOrRefusedAtOnce_data();
    void malformedInputIsReadOrRefusedAtOnce();
    void wideRowsDoNotWidenEveryRow();
    void refusalLeavesTheDocumentAsItWas();
    void fixturesRoundTrip_data();
    void fixturesRoundTrip();
    void hiddenTextTakesNoRoomAndStaysHidden();
    void editorDocumentsRoundTrip();
    void randomDocumentsRoundTrip_data();
    void randomDocumentsRoundTrip();
    void emptyDocumentRoundTrips();
};

void TestRtf::readsFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withFormats");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paragraphs") << "plain_paragraphs.rtf" << false
                                << "L|First line\nL|Second line\nL\nL|Last";
    QTest::newRow("fonts and sizes")
        << "font_table_and_sizes.rtf" << true
        << "L|small {Times New Roman 10}|big{Arial 24}";
    QTest::newRow("styles")
        << "styles_on_and_off.rtf" << true
        << "L|bold{Arial 12 b}| {Arial 12}|italic{Arial 12 i}| {Arial 12}|under{Arial 12 u}"
           "| {Arial 12}|struck{Arial 12 s}| {Arial 12}|both{Arial 12 b i u}| plain{Arial 12}";
    QTest::newRow("colours") << "colour_table.rtf" << true
                             << "L|red {Arial 12 #ff0000}|blue {Arial 12 #0000ff}|auto{Arial 12}";
    QTest::newRow("alignment") << "alignment.rtf" << false
                               << "R|right\nC|centre\nJ|justified\nL|left";
    QTest::newRow("bullets by paragraph numbering")
        << "bullets_pntext.rtf" << false << "L*|one\nL*|two\nL|after";
    QTest::newRow("bullets by list") << "bullets_listoverride.rtf" << false
                                     << "L*|one\nL*|two\nL|after";
    QTest::newRow("unicode")
        << "unicode_and_skip_counts.rtf" << false
        << QString::fromUtf8("L|euro \u20ac, signed \uf020, two \u041f\u0414end");
    QTest::newRow("hex in the font's charset")
        << "hex_in_font_charset.rtf" << false
        << QString::fromUtf8("L|caf\u00e9 \u20ac |\u041f\u0440\u0438");
    QTest::newRow("hex pairs of a double-byte charset")
        << "hex_double_byte_charset.rtf" << false
        << QString::fromUtf8("L|ja |\u3042\u3044| end");
    QTest::newRow("hex in the document's code page")
        << "hex_in_ansi_codepage.rtf" << false << QString::fromUtf8("L|\u0161la\u017ek");
    QTest::newRow("hyperlinks and other fields")
        << "field_result.rtf" << true
        << "L|see {Arial 12}|link{Arial 12 u link:http://example.com}| here, {Arial 12}"
           "|top{Arial 12 link:#top}| and 7{Arial 12}";
    QTest::newRow("table cells") << "table_cells.rtf" << false
                                 << "L\n[0,0]L|a\n[0,1]L|b\n[1,0]L|c\n[1,1]L|d\nL|after";
    QTest::newRow("paragraph layout")
        << "paragraph_layout.rtf" << true
        << "L{li=48 ri=24 fi=-24 sb=8 sa=16}|indented{Arial 12}\n"
           "L{line=150/1}|one and a half{Arial 12}\n"
           "L{line=20/2}|exactly{Arial 12}\n"
           "L{line=26.6667/3}|at least{Arial 12}\n"
           "L{tab=96/0 tab=288/1 tab=384/2 tab=480/3}|a\tb\tc\t1.5{Arial 12}\n"
           "L|before{Arial 12}\n"
           "L{page}|after{Arial 12}\n"
           "L{page}|own page{Arial 12}\n"
           "L|back to normal{Arial 12}";
    QTest::newRow("character kinds")
        << "character_kinds.rtf" << true
        << "L|x{Arial 12}|2{Arial 12 sup}| H{Arial 12}|2{Arial 12 sub}|O {Arial 12}"
           "|marked{Arial 12 bg#ffff00}| {Arial 12}|double{Arial 12 u u:uldb}| {Arial 12}"
           "|word{Arial 12 u u:ulw}| {Arial 12}|dotted{Arial 12 u:3}| {Arial 12}"
           "|caps{Arial 12 caps}| {Arial 12}|small{Arial 12 scaps}| a{Arial 12}"
           "|[hidden secret]{Arial 12}|b{Arial 12}\n"
           "L|[hidden hidden bold too]{Arial 12}"
           "|raised{Arial 12}|[hidden gone]{Arial 12}";
    QTest::newRow("numbered lists")
        << "numbered_lists.rtf" << false
        << "L#1.|one\nL#a)|sub a\nL#b)|sub b\nL#2.|two\nL#a)|sub again\nL|after\nL#3.|three"
           "\nL#1.|no table for it";
    QTest::newRow("numbered paragraphs")
        << "numbered_paragraphs.rtf" << false << "L#1.|first\nL#2.|second\nL#A)|letter\nL|7.\tseven\nL|after";
    QTest::newRow("skipped destinations") << "skipped_destinations.rtf" << false << "L|shown";
    QTest::newRow("line, tab and symbols")
        << "line_tab_and_symbols.rtf" << false
        << QString::fromUtf8("L|a\tb<br>c {braces} back\\slash non\u00a0break \u2014\nL");
    QTest::newRow("pictures") << "picture_png.rtf" << false
                              << "L|before |[image 8x4]| after end";
}

void TestRtf::readsFixtures()
{
    QFETCH(QString, file);
    QFETCH(bool, withFormats);
    QFETCH(QString, expected);
    QCOMPARE(readDump(fixture(file), withFormats), expected);
}

void TestRtf::readsPicturesOfBothKinds()
{
    QImage image(3, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (const char* kind : {"PNG", "JPEG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, kind));
        const QByteArray blip = kind == QByteArray("PNG") ? "\\pngblip" : "\\jpegblip";
        QTextDocument doc;
        QCOMPARE(rtf::read("{\\rtf1 {\\pict" + blip + " " + bytes.toHex() + "}}", doc),
                 rtf::ReadResult::Ok);
        QCOMPARE(dumpDocument(doc, false), QStringLiteral("L|[image 3x5]"));
        const QTextImageFormat f = doc.begin().begin().fragment().charFormat().toImageFormat();
        QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().size(),
                 image.size());
    }
}

void TestRtf::tellsRichTextFromPlain()
{
    QVERIFY(rtf::isRtf("{\\rtf1 x}"));
    QVERIFY(!rtf::isRtf(" {\\rtf1 x}"));
    QVERIFY(!rtf::isRtf("plain {\\rtf"));
    QVERIFY(!rtf::isRtf(""));
}

void TestRtf::decodesPlainTextAsUtf8OrWindows1252()
{
    QCOMPARE(rtf::decodePlainText("caf\xc3\xa9 \xe2\x82\xac"), QString::fromUtf8("caf\u00e9 \u20ac"));
    QCOMPARE(rtf::decodePlainText("caf\xe9 \x80"), QString::fromUtf8("caf\u00e9 \u20ac"));
}

void TestRtf::malformedInputIsReadOrRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("100,000 nested groups")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}"
        << "<refused>";
    QTest::newRow("groups just within the limit")
        << QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxGroupDepth - 1, '{') + "x"
               + QByteArray(rtf::kMaxGroupDepth - 1, '}') + "}"
        << "L|x";
    QTest::newRow("truncated mid-word") << QByteArray("{\\rtf1 {\\b Hel") << "L|Hel";
    QTest::newRow("truncated in a control word") << QByteArray("{\\rtf1 ab\\pa") << "L|ab";
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 ab\\") << "L|ab";
    QTest::newRow("truncated in a picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e") << "L|a";
    QTest::newRow("unbalanced closing groups") << QByteArray("{\\rtf1 a}}}} b") << "L|a b";
    QTest::newRow("huge font size") << QByteArray("{\\rtf1 \\fs99999999999999999999 a}") << "L|a";
    QTest::newRow("negative font size") << QByteArray("{\\rtf1 \\fs-5 a}") << "L|a";
    QTest::newRow("huge unicode") << QByteArray("{\\rtf1 \\u99999999999999?a}") << "L|a";
    QTest::newRow("huge negative unicode") << QByteArray("{\\rtf1 \\u-99999999999999?a}") << "L|a";
    QTest::newRow("huge skip count") << QByteArray("{\\rtf1 \\uc999999999\\u65 bc}d") << "L|Ad";
    QTest::newRow("bin past the end") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << "L|a";
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << "L|ab";
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 \\'zz\\'4") << "L|zz4";
    QTest::newRow("huge colour index") << QByteArray("{\\rtf1 {\\colortbl;\\red1;}\\cf2147483647 a}")
                                       << "L|a";
    QTest::newRow("long control word")
        << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'a') + " b}" << "L|b";
    QTest::newRow("not rich text at all") << QByteArray("\x00\xff{{}}\\", 7) << "L|\u00ff";
}

void TestRtf::malformedInputIsReadOrRefusedAtOnce()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(readDump(input, false), expected);
}

void TestRtf::wideRowsDoNotWidenEveryRow()
{
    QByteArray input = "{\\rtf1 \\trowd";
    for (int i = 0; i < 64; ++i)
        input += "w\\cell";
    input += "\\row";
    for (int i = 0; i < 5000; ++i)
        input += "\\trowd\\intbl n\\cell\\row";
    QTextDocument doc;
    QCOMPARE(rtf::read(input + "\\pard last}", doc), rtf::ReadResult::Ok);
    QVERIFY2(doc.characterCount() < 20000, qPrintable(QString::number(doc.characterCount())));
    QCOMPARE(doc.toPlainText().count(u'n'), 5000);
    QVERIFY(doc.toPlainText().endsWith(QStringLiteral("last")));
}

void TestRtf::refusalLeavesTheDocumentAsItWas()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QCOMPARE(rtf::read("{\\rtf1 " + QByteArray(rtf::kMaxGroupDepth + 1, '{'), doc),
             rtf::ReadResult::TooDeep);
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));

    QByteArray huge(rtf::kMaxInputBytes + 1, ' ');
    huge.replace(0, 6, "{\\rtf1");
    QCOMPARE(rtf::read(huge, doc), rtf::ReadResult::TooLarge);
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
}

void TestRtf::fixturesRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/rtf"));
    for (const QString& file : dir.entryList({QStringLiteral("*.rtf")}))
        QTest::newRow(qPrintable(file)) << file;
}

// What was read from another program's file is saved as it was read.
void TestRtf::fixturesRoundTrip()
{
    QFETCH(QString, file);
    QTextDocument doc;
    QCOMPARE(rtf::read(fixture(file), doc), rtf::ReadResult::Ok);
    QCOMPARE(roundTrip(doc), dumpDocument(doc));
}

void TestRtf::hiddenTextTakesNoRoomAndStaysHidden()
{
    QTextEdit withHidden;
    QTextEdit without;
    QCOMPARE(
        rtf::read("{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\f0 ab{\\v secret}cd}", *withHidden.document()),
        rtf::ReadResult::Ok);
    QCOMPARE(rtf::read("{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\f0 abcd}", *without.document()),
             rtf::ReadResult::Ok);
    for (QTextEdit* edit : {&withHidden, &without}) {
        edit->resize(400, 100);
        edit->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&withHidden));
    QVERIFY(!withHidden.toPlainText().contains(QStringLiteral("secret")));
    const auto lineWidth = [](QTextEdit& edit) {
        return edit.document()->begin().layout()->lineAt(0).naturalTextWidth();
    };
    QVERIFY(lineWidth(without) > 0);
    QCOMPARE(lineWidth(withHidden), lineWidth(without));

    const QByteArray saved = rtf::write(*withHidden.document());
    QVERIFY2(saved.contains("\\v secret}"), saved.constData());
    QCOMPARE(roundTrip(*withHidden.document()),
             QStringLiteral("L|ab{Arial 12}|[hidden secret]{Arial 12}|cd{Arial 12}"));
}

void TestRtf::editorDocumentsRoundTrip()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Bold red"), format("Arial", 14, true, false, false, false, Qt::red));
    cursor.insertText(QStringLiteral(" plain {x}\\;"), format("Arial", 10));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QString::fromUtf8("\u0416\u4e2d \U0001F600\tend\u2028next"),
                      format("Courier New", 8.5, false, true, true, true, Qt::blue));
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("item one"), format("Arial", 25));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("item two"), format("Arial", 25));
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem://pic")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("mem://pic"));
    picture.setWidth(12);
    picture.setHeight(8);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertImage(picture);

    QCOMPARE(roundTrip(doc), dumpDocument(doc));
}

void TestRtf::randomDocumentsRoundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestRtf::randomDocumentsRoundTrip()
{
    QFETCH(quint32, seed);
    QTextDocument doc;
    fillRandomDocument(doc, seed);
    QCOMPARE(roundTrip(doc), dumpDocument(doc));
}

void TestRtf::emptyDocumentRoundTrips()
{
    QTextDocument doc;
    QTextDocument back;
    back.setPlainText(QStringLiteral("old"));
    QCOMPARE(rtf::read(rtf::write(doc), back), rtf::ReadResult::Ok);
    QVERIFY(back.isEmpty());
    QCOMPARE(back.blockCount(), 1);
}

QTEST_MAIN(TestRtf)
#include "tst_Rtf.moc"

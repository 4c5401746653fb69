// Not a test: loading and saving a mixed-format document of about 5 MB in
// the document format, beside the HTML round trip of the same document.
// Run it by hand: rtf_bench [megabytes]
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cstdio>

using namespace zarno;

namespace {

void fill(QTextDocument& doc, qsizetype targetBytes)
{
    QRandomGenerator random(17);
    const QStringList families = {QStringLiteral("Arial"), QStringLiteral("DejaVu Serif"),
                                  QStringLiteral("Courier New")};
    const QList<QColor> colors = {QColor(), Qt::red, Qt::blue, Qt::darkGreen};
    const QStringList words = {QStringLiteral("organiser"), QStringLiteral("meeting"),
                               QStringLiteral("caf\u00e9"), QStringLiteral("\u20ac12"),
                               QStringLiteral("notes"), QStringLiteral("{braces}"),
                               QStringLiteral("\u0416\u0443\u0440\u043d\u0430\u043b")};
    QTextCursor cursor(&doc);
    qsizetype written = 0;
    bool firstBlock = true;
    while (written < targetBytes) {
        QTextBlockFormat block;
        block.setAlignment(random.bounded(4) == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        if (firstBlock)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        firstBlock = false;
        if (random.bounded(5) == 0)
            cursor.createList(QTextListFormat::ListDisc);
        for (int run = 0; run < 6; ++run) {
            QTextCharFormat f;
            f.setFontFamilies({families[random.bounded(families.size())]});
            f.setFontPointSize(8 + random.bounded(35) * 0.5);
            f.setFontWeight(random.bounded(3) == 0 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(random.bounded(4) == 0);
            f.setFontUnderline(random.bounded(6) == 0);
            const QColor color = colors[random.bounded(colors.size())];
            if (color.isValid())
                f.setForeground(color);
            QString text;
            for (int w = 0; w < 8; ++w)
                text += words[random.bounded(words.size())] + QLatin1Char(' ');
            cursor.insertText(text, f);
            written += 60 + text.size();
        }
    }
}

double millis(QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double megabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 5.0;

    QTextDocument source;
    fill(source, qsizetype(megabytes * 1024 * 1024));

    // Both formats run once before they are timed.
    QTextDocument warm;
    rtf::read(rtf::write(source), warm);
    warm.setHtml(source.toHtml());

    QElapsedTimer timer;
    timer.start();
    const QByteArray rich = rtf::write(source);
    const double rtfSave = millis(timer);
    QTextDocument fromRtf;
    timer.restart();
    rtf::read(rich, fromRtf);
    const double rtfLoad = millis(timer);

    timer.restart();
    const QString html = source.toHtml();
    const double htmlSave = millis(timer);
    QTextDocument fromHtml;
    timer.restart();
    fromHtml.setHtml(html);
    const double htmlLoad = millis(timer);

    std::printf("document: %lld characters, %d paragraphs\n",
                static_cast<long long>(source.characterCount()), source.blockCount());
    std::printf("rich text %.1f MB: save %.0f ms, load %.0f ms\n", rich.size() / 1048576.0,
                rtfSave, rtfLoad);
    std::printf("HTML      %.1f MB: save %.0f ms, load %.0f ms\n",
                html.toUtf8().size() / 1048576.0, htmlSave, htmlLoad);
    std::printf("ratio rich text / HTML: save %.2f, load %.2f\n", rtfSave / htmlSave,
                rtfLoad / htmlLoad);
    return 0;
}

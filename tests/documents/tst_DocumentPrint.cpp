// Printing the editor to PDF under the offscreen platform, read back with
// the poppler tools.
#include "DocumentsTestDb.h"
#include "PdfTools.h"

#include "documents/RichEdit.h"
#include "documents/WordPanel.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HoldToDrag.h"
#include "platform/RichTextPrint.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace zarno;
using namespace zarno::documents;

namespace {

int pageCount(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch match = pages.match(runPdfTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestDocumentPrint : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<dialogs::Seam> m_seam;
    std::unique_ptr<dialogs::FileSeam> m_files;
    std::unique_ptr<HoldToDrag> m_timer;
    std::unique_ptr<WordPanel> m_panel;
    QTemporaryDir m_dir;

    QString print(dialogs::PrintChoice choice = {})
    {
        static int n = 0;
        choice.pdfPath = m_dir.filePath(QStringLiteral("out%1.pdf").arg(++n));
        m_files->answerPrint(choice);
        m_panel->SubPrintRTF(m_panel->RTFprint());
        return choice.pdfPath;
    }
    QStringList typeLines(int count)
    {
        QStringList lines;
        // About 45 lines of 12 points fill one page inside one-inch margins.
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("Line number %1 of the printed document").arg(i);
        m_panel->RTF()->setPlainText(lines.join(QLatin1Char('\n')));
        QTextCharFormat size;
        size.setFontPointSize(12);
        QTextCursor all(m_panel->RTF()->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(size);
        return lines;
    }

    // The first line's number on each page of a print.
    QStringList firstLines(const QString& pdf)
    {
        const QRegularExpression number(QStringLiteral("Line number (\\d+)"));
        QStringList printed;
        for (int page = 1; page <= pageCount(pdf); ++page) {
            const QString text =
                runPdfTool(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                            QString::number(page), pdf, QStringLiteral("-")});
            printed << number.match(text).captured(1);
        }
        return printed;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
    }
    void init()
    {
        m_seam = std::make_unique<dialogs::Seam>();
        m_files = std::make_unique<dialogs::FileSeam>();
        m_timer = std::make_unique<HoldToDrag>();
        m_panel = std::make_unique<WordPanel>(nullptr, *m_timer);
    }
    void cleanup()
    {
        m_panel.reset();
        m_timer.reset();
        m_files.reset();
        m_seam.reset();
    }

    void lineWidthIsThePaperLessBothMargins()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        QTextDocument doc;
        QCOMPARE(SetRTFTargetDevice(doc, printer, 1440, 1440), 9360);
    }

    void threePagesPrintEveryLineOnceInOrder()
    {
        const QStringList lines = typeLines(120);

        const QString pdf = print();
        QCOMPARE(pageCount(pdf), 3);
        const QString text = runPdfTool(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QStringList printed;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QChar(0x0c)))
                printed << line.trimmed();
            else if (line.trimmed().startsWith(QChar(0x0c)) && line.trimmed().size() > 1)
                printed << line.trimmed().mid(1).trimmed();
        }
        if (printed != lines)
            qWarning().noquote() << printed.join(QLatin1Char('|'));
        QCOMPARE(printed, lines);
        QVERIFY2(m_panel->RTFprint()->toPlainText().isEmpty(), "the copy is emptied");
        // The printer is gone: the copy lays out on its own again.
        m_panel->RTFprint()->setPlainText(QStringLiteral("after"));
        m_panel->RTFprint()->resize(300, 100);
        QVERIFY(m_panel->RTFprint()->document()->size().width() > 0);
        QCOMPARE(m_panel->RTF()->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    // The dialog's pages, copies and orientation, against the pages of the
    // whole document.
    void printsWhatTheDialogChose_data()
    {
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all") << 0 << 0 << 1 << true << false << QList<int>{1, 2, 3};
        QTest::newRow("second only") << 2 << 2 << 1 << true << false << QList<int>{2};
        QTest::newRow("past the end stops at the end")
            << 3 << 9 << 1 << true << false << QList<int>{3};
        QTest::newRow("two copies collated")
            << 1 << 2 << 2 << true << false << QList<int>{1, 2, 1, 2};
        QTest::newRow("two copies page by page")
            << 2 << 3 << 2 << false << false << QList<int>{2, 2, 3, 3};
        QTest::newRow("landscape") << 1 << 1 << 1 << true << true << QList<int>{1};
    }
    void printsWhatTheDialogChose()
    {
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, landscape);
        QFETCH(QList<int>, pages);
        typeLines(120);
        const QStringList whole = firstLines(print());
        QCOMPARE(whole.size(), 3);
        dialogs::PrintChoice choice;
        choice.fromPage = fromPage;
        choice.toPage = toPage;
        choice.copies = copies;
        choice.collate = collate;
        choice.landscape = landscape;
        const QString pdf = print(choice);
        const QString info = runPdfTool(QStringLiteral("pdfinfo"), {pdf});
        QCOMPARE(pdfIsLandscape(info), landscape);
        if (landscape) {
            QCOMPARE(pageCount(pdf), 1);
            return; // its pages are shorter
        }
        QStringList expected;
        for (int page : pages)
            expected << whole.at(page - 1);
        QCOMPARE(firstLines(pdf), expected);
    }

    void pagesPastTheEndPrintNothing()
    {
        typeLines(10);
        dialogs::PrintChoice choice;
        choice.fromPage = choice.toPage = 2;
        QVERIFY(!QFile::exists(print(choice)));
        QVERIFY(m_seam->shown().isEmpty());
    }

    void emptyDocumentPrintsOnePage()
    {
        QCOMPARE(pageCount(print()), 1);
    }

    void cancelledDialogPrintsNothing()
    {
        m_panel->RTF()->setPlainText(QStringLiteral("not printed"));
        const qsizetype before = QDir(m_dir.path()).entryList(QDir::Files).size();
        m_panel->SubPrintRTF(m_panel->RTFprint()); // no answer queued: cancelled
        QCOMPARE(m_files->shown().size(), 1);
        QVERIFY(m_dir.isValid());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), before);
        QVERIFY(m_seam->shown().isEmpty());
    }
};

QTEST_MAIN(TestDocumentPrint)
#include "tst_DocumentPrint.moc"

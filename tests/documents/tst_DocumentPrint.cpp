// Printing the editor to PDF under the offscreen platform, read back with
// the poppler tools.
#include "DocumentsTestDb.h"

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

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch match = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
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

    QString print()
    {
        static int n = 0;
        const QString pdf = m_dir.filePath(QStringLiteral("out%1.pdf").arg(++n));
        m_files->answerPrint(dialogs::PrintChoice{QString(), pdf});
        m_panel->SubPrintRTF(m_panel->RTFprint());
        return pdf;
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
        QStringList lines;
        // About 45 lines of 12 points fill one page inside one-inch margins.
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Line number %1 of the printed document").arg(i);
        m_panel->RTF()->setPlainText(lines.join(QLatin1Char('\n')));
        QTextCharFormat size;
        size.setFontPointSize(12);
        QTextCursor all(m_panel->RTF()->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(size);

        const QString pdf = print();
        QCOMPARE(pageCount(pdf), 3);
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                              QStringLiteral("-")});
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

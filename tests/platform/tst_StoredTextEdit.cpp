// A multi-line box gives back stored text as it was, and the user's own
// line breaks as CR LF.
#include "platform/StoredTextEdit.h"

#include <QTest>

using namespace zarno;

namespace {

const QString kMixed = QStringLiteral("  Line one\r\nsecond\nthird\rfourth\t\u00a0end  ");

} // namespace

class TestStoredTextEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void untouchedTextReadsBackAsStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("CR LF") << QStringLiteral("Phone call placed to:\r\nAnn\r\n");
        QTest::newRow("lone LF") << QStringLiteral("one\ntwo");
        QTest::newRow("lone CR") << QStringLiteral("one\rtwo");
        QTest::newRow("no-break space") << QStringLiteral("10\u00a0Main\u00a0Street");
        QTest::newRow("tabs and outer blanks") << QStringLiteral("  \tindented\t  ");
        QTest::newRow("mixed") << kMixed;
        QTest::newRow("empty") << QString();
    }
    void untouchedTextReadsBackAsStored()
    {
        QFETCH(QString, stored);
        StoredTextEdit box;
        box.setStoredText(stored);
        QCOMPARE(box.storedText(), stored);
        // Every stored line break shows as one.
        QCOMPARE(box.document()->blockCount(), 1 + stored.count(u'\n') + stored.count(u'\r') -
                                                   stored.count(QStringLiteral("\r\n")));
    }

    void typedEditsKeepTheRestAndBreakWithCrLf()
    {
        StoredTextEdit box;
        box.show();
        box.setStoredText(kMixed);
        box.setFocus();
        // A break typed at the end, then a word.
        box.moveCursor(QTextCursor::End);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("new"));
        QCOMPARE(box.storedText(), kMixed + QStringLiteral("\r\nnew"));
        // A line break of Shift+Enter in the middle of "third".
        box.setStoredText(kMixed);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(int(QStringView(kMixed).indexOf(u"ird")) - 1);
        box.setTextCursor(cursor);
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
        QString expected = kMixed;
        expected.insert(expected.indexOf(QStringLiteral("ird")), QStringLiteral("\r\n"));
        QCOMPARE(box.storedText(), expected);
        // A character deleted keeps the breaks on either side.
        box.setStoredText(kMixed);
        cursor.setPosition(int(QStringView(kMixed).indexOf(u"second")) - 1);
        box.setTextCursor(cursor);
        QTest::keyClick(&box, Qt::Key_Delete);
        expected = kMixed;
        expected.remove(expected.indexOf(QStringLiteral("second")), 1);
        QCOMPARE(box.storedText(), expected);
    }

    void lengthCountsStoredCharacters()
    {
        StoredTextEdit box;
        box.setStoredText(QStringLiteral("ab\r\ncd"));
        box.limitStoredLength(6);
        QCOMPARE(box.storedText(), QStringLiteral("ab\r\ncd"));
        box.limitStoredLength(4);
        QCOMPARE(box.storedText(), QStringLiteral("ab\r\n"));
        box.setPlainText(QStringLiteral("x\ny\nz"));
        box.limitStoredLength(5);
        QCOMPARE(box.storedText(), QStringLiteral("x\r\ny"));
    }
};

QTEST_MAIN(TestStoredTextEdit)
#include "tst_StoredTextEdit.moc"

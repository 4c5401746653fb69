#include "documents/DocumentRules.h"

#include <QTest>

using namespace zarno::documents;

class TestDocumentRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extensionFollowsTheFilterOnTheFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("no dot, rich text") << "/home/a/letter" << 2 << "/home/a/letter.rtf";
        QTest::newRow("no dot, text") << "/home/a/letter" << 1 << "/home/a/letter.txt";
        QTest::newRow("other extension") << "/home/a/letter.doc" << 1 << "/home/a/letter.txt";
        QTest::newRow("cut after the first dot") << "/home/a/a.b.c" << 1 << "/home/a/a.txt";
        QTest::newRow("rich text saved as text") << "/tmp/notes.rtf" << 1 << "/tmp/notes.txt";
        QTest::newRow("dot in a folder only") << "/home/my.docs/notes" << 2 << "/home/my.docs/notes.rtf";
        QTest::newRow("dot in folder and name") << "/home/my.docs/n.old.txt" << 2
                                                << "/home/my.docs/n.rtf";
        QTest::newRow("trailing dot") << "/tmp/notes." << 1 << "/tmp/notes.txt";
        QTest::newRow("hidden file") << "/tmp/.notes" << 2 << "/tmp/.rtf";
        QTest::newRow("no folder") << "notes" << 1 << "notes.txt";
    }
    void extensionFollowsTheFilterOnTheFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QCOMPARE(externalSavePath(chosen, SaveFilter(filter)), written);
    }

    void filterTextNamesTheEntry()
    {
        QCOMPARE(saveFilterOf(QStringLiteral("Rich text (*.rtf)")), SaveFilter::RichText);
        QCOMPARE(saveFilterOf(QStringLiteral("Text file (*.txt)")), SaveFilter::Text);
        QCOMPARE(saveFilterOf(QString()), SaveFilter::Text);
    }

    void saveRoutingAndEnableRules_data()
    {
        QTest::addColumn<int>("docSource");
        QTest::addColumn<qint64>("loadedMemo");
        QTest::addColumn<bool>("documentRow");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("enabled");
        const int nothing = int(SaveTarget::Nothing);
        const int row = int(SaveTarget::DatabaseRow);
        const int file = int(SaveTarget::ExternalFile);
        QTest::newRow("document row loaded") << -1 << qint64(7) << true << row << true;
        QTest::newRow("group row after a document") << -1 << qint64(0) << false << nothing << false;
        QTest::newRow("row selected but not loaded") << -1 << qint64(0) << true << nothing << false;
        QTest::newRow("external file") << 0 << qint64(0) << false << file << true;
        QTest::newRow("external beside a document row") << 0 << qint64(0) << true << file << true;
        QTest::newRow("loaded row with the group selected") << -1 << qint64(7) << false << row
                                                            << false;
    }
    void saveRoutingAndEnableRules()
    {
        QFETCH(int, docSource);
        QFETCH(qint64, loadedMemo);
        QFETCH(bool, documentRow);
        QFETCH(int, target);
        QFETCH(bool, enabled);
        QCOMPARE(int(saveTarget(docSource, loadedMemo)), target);
        QCOMPARE(documentActionsEnabled(docSource, loadedMemo, documentRow), enabled);
    }
};

QTEST_GUILESS_MAIN(TestDocumentRules)
#include "tst_DocumentRules.moc"

#include "documents/DocumentFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace zarno;
using namespace zarno::documents;

class TestDocumentFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void hiddenTextIsSavedHiddenAndLeftOutOfPlainText()
    {
        QTextDocument doc;
        QCOMPARE(readDocumentFile(writeFile(QStringLiteral("h.rtf"),
                                            "{\\rtf1 one{\\v  secret} two\\par {\\v x}three}"),
                                  doc),
                 FileReadResult::Ok);
        QCOMPARE(embeddedObjectCount(doc), 0);

        const QString rich = m_dir.filePath(QStringLiteral("saved.rtf"));
        QVERIFY(writeDocumentFile(rich, doc, true, nullptr));
        QVERIFY(readFile(rich).contains("\\v  secret}"));

        const QString plain = m_dir.filePath(QStringLiteral("saved.txt"));
        QVERIFY(writeDocumentFile(plain, doc, false, nullptr));
        QCOMPARE(readFile(plain), QByteArray("one two\nthree"));
    }

    void deeplyNestedFileIsRefusedAndChangesNothing()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        const QString path =
            writeFile(QStringLiteral("deep.rtf"), "{\\rtf1 " + QByteArray(100000, '{'));
        QCOMPARE(readDocumentFile(path, doc), FileReadResult::NotAFormat);
        QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestDocumentFiles)
#include "tst_DocumentFiles.moc"

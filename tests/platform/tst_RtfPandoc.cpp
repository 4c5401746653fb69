// Rich text written by another program: pandoc writes it from small
// markdown files and reads it back. A file opened and saved again must read
// the same to pandoc as the file it wrote.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

using namespace zarno;

namespace {

QByteArray runPandoc(const QStringList& arguments, const QByteArray& input)
{
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), arguments);
    if (!pandoc.waitForStarted())
        return {};
    pandoc.write(input);
    pandoc.closeWriteChannel();
    if (!pandoc.waitForFinished(60000) || pandoc.exitStatus() != QProcess::NormalExit ||
        pandoc.exitCode() != 0) {
        qWarning("pandoc %s: %s", qPrintable(arguments.join(u' ')),
                 pandoc.readAllStandardError().constData());
        return {};
    }
    return pandoc.readAllStandardOutput();
}

QJsonDocument pandocReading(const QByteArray& rtf)
{
    return QJsonDocument::fromJson(runPandoc(
        {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("json")},
        rtf));
}

} // namespace

class TestRtfPandoc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openAndSaveKeepsPandocsReading_data();
    void openAndSaveKeepsPandocsReading();
};

void TestRtfPandoc::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        QSKIP("pandoc is not installed");
}

void TestRtfPandoc::openAndSaveKeepsPandocsReading_data()
{
    QTest::addColumn<QString>("markdown");
    const QDir dir(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/pandoc"));
    for (const QString& file : dir.entryList({QStringLiteral("*.md")}))
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
}

void TestRtfPandoc::openAndSaveKeepsPandocsReading()
{
    QFETCH(QString, markdown);
    const QByteArray original =
        runPandoc({QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                   QStringLiteral("-t"), QStringLiteral("rtf"), markdown},
                  {});
    QVERIFY(rtf::isRtf(original));
    const QJsonDocument expected = pandocReading(original);
    QVERIFY(expected.isObject());

    QTextDocument opened;
    QCOMPARE(rtf::read(original, opened), rtf::ReadResult::Ok);
    const QByteArray saved = rtf::write(opened);
    const QJsonDocument actual = pandocReading(saved);
    if (actual != expected) {
        qWarning("saved:\n%s", saved.constData());
        QCOMPARE(actual.toJson(QJsonDocument::Indented), expected.toJson(QJsonDocument::Indented));
    }
}

QTEST_MAIN(TestRtfPandoc)
#include "tst_RtfPandoc.moc"

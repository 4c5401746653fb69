#include "mail/core/Uud.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zarno::mail;

namespace {

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ZARNO_TEST_SOURCE_DIR "/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestUud : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyIsTheBestDecodedPart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<int>("attachments");
        QTest::newRow("base64 html wins the alternative")
            << "alternative_text_html.eml" << true << QStringLiteral("<p>Café <b>menu</b></p>") << 0;
        QTest::newRow("nested text parts, four attachments")
            << "mixed_nested_attachments.eml" << false
            << QStringLiteral("See the files.\r\nSecond view.") << 4;
        QTest::newRow("quoted-printable in latin-1")
            << "quoted_printable_latin1.eml" << false
            << QStringLiteral("Grüße aus Köln, a soft break.") << 0;
        QTest::newRow("truncated: what is readable")
            << "truncated_base64.eml" << false << QStringLiteral("Readable part") << 1;
    }
    void bodyIsTheBestDecodedPart()
    {
        QFETCH(QString, file);
        QFETCH(bool, html);
        QFETCH(QString, contains);
        QFETCH(int, attachments);
        Uud uud;
        QCOMPARE(uud.LoadMessage(fixture(file)), 0);
        QVERIFY(uud.body().found);
        QCOMPARE(uud.body().html, html);
        QVERIFY2(uud.body().text.contains(contains), qPrintable(uud.body().text));
        QCOMPARE(uud.attachmentCount(), attachments);
    }

    void headersDecideWhatIsAnAttachment()
    {
        Uud uud;
        QCOMPARE(uud.LoadMessage(fixture(QStringLiteral("mixed_nested_attachments.eml"))), 0);
        QStringList names;
        for (int i = 0; i < uud.PartCount(); ++i)
            names << uud.PartName(i);
        QCOMPARE(names, (QStringList{"UNKNOWN", "UNKNOWN", "report.pdf", "attachment",
                                     QStringLiteral("übersicht.txt"), "README"}));
        QCOMPARE(uud.part(2)->content, [] {
                                               QByteArray b;
                                               for (int r = 0; r < 3; ++r)
                                                   for (int i = 0; i < 256; ++i)
                                                       b.append(char(i));
                                               return b;
                                           }());
        QCOMPARE(uud.part(4)->content, QByteArray("hello"));
        QCOMPARE(uud.PartName(99), QStringLiteral("(No Data)"));
    }

    void hostileNamesBecomeSafe()
    {
        Uud uud;
        QCOMPARE(uud.LoadMessage(fixture(QStringLiteral("hostile_file_names.eml"))), 0);
        QStringList names;
        for (int i = 0; i < uud.PartCount(); ++i)
            if (uud.part(i)->attachment)
                names << uud.PartName(i);
        QCOMPARE(names, (QStringList{"passwd", "attachment", "evil.bat", "bellname.txt"}));

        const QList<std::pair<QString, QString>> cases{{"", "attachment"},
                                                       {".", "attachment"},
                                                       {"a/..", "attachment"},
                                                       {"dir\\sub\\x.txt", "x.txt"},
                                                       {"  spaced.txt ", "spaced.txt"},
                                                       {"tab\tname\n.txt", "tabname.txt"},
                                                       {"../../.bashrc", "_bashrc"},
                                                       {"..\\.profile", "_profile"},
                                                       {"..hidden", "_.hidden"},
                                                       {"report.pdf. ", "report.pdf"},
                                                       {"notes...", "notes"},
                                                       {". .", "attachment"},
                                                       {"...", "attachment"}};
        for (const auto& [in, out] : cases)
            QCOMPARE(safeFileName(in), out);
    }

    // A name longer than the file system takes is cut between characters
    // and keeps its extension; the part can then be written under it.
    void longNamesFitTheFileSystem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("CJK, three bytes each") << QString(200, QChar(0x6587)) + ".pdf"
                                               << ".pdf";
        QTest::newRow("surrogate pairs")
            << "a" + QString::fromUtf8(QByteArray(101, 'x').replace('x', "\xF0\x9F\x98\x80")) +
                   ".txt"
            << ".txt";
        QTest::newRow("no extension") << QString(300, QChar(0xE9)) << "";
    }
    void longNamesFitTheFileSystem()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        const QByteArray message =
            "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
            "Content-Type: text/plain\r\n\r\nSee the file.\r\n--b\r\n" +
            Uud::encodePart("content", name, "application/octet-stream") + "\r\n--b--\r\n";
        Uud uud;
        QCOMPARE(uud.LoadMessage(message), 0);
        QCOMPARE(uud.attachmentCount(), 1);
        const QString cut = uud.PartName(1);
        const QByteArray bytes = cut.toUtf8();
        QVERIFY(bytes.size() <= 255 && bytes.size() > 240);
        QCOMPARE(QString::fromUtf8(bytes), cut); // no half of a character
        QVERIFY(cut.endsWith(extension));
        QVERIFY(name.startsWith(cut.chopped(extension.size())));

        QTemporaryDir dir;
        QCOMPARE(uud.DecodePart(1, dir.filePath(cut)), 0);
        QCOMPARE(fileBytes(dir.filePath(cut)), QByteArray("content"));
    }

    void hostileStructureIsBounded()
    {
        // Deep nesting and a flood of parts: parsed in bounds, no crash.
        QByteArray deep = "Content-Type: multipart/mixed; boundary=b0\r\n\r\n";
        for (int i = 1; i < 2000; ++i)
            deep += "--b" + QByteArray::number(i - 1) +
                    "\r\nContent-Type: multipart/mixed; boundary=b" + QByteArray::number(i) +
                    "\r\n\r\n";
        deep += "--b1999\r\nContent-Type: text/plain\r\n\r\ninnermost\r\n";
        Uud uud;
        QCOMPARE(uud.LoadMessage(deep), 0);
        QVERIFY(uud.PartCount() <= 1);

        QByteArray many = "Content-Type: multipart/mixed; boundary=m\r\n\r\n";
        for (int i = 0; i < 5000; ++i)
            many += "--m\r\nContent-Type: text/plain; name=\"f.txt\"\r\n\r\nx\r\n";
        many += "--m--\r\n";
        QCOMPARE(uud.LoadMessage(many), 0);
        QCOMPARE(uud.PartCount(), Uud::kMaxParts);

        uud.LoadMessage(QByteArray());
        QCOMPARE(uud.PartCount(), 0);
        uud.LoadMessage(QByteArray("\r\n\r\n\r\n"));
        QVERIFY(uud.PartCount() <= 1);
    }

    void encodedFileReadsBackWhole()
    {
        QTemporaryDir dir;
        QByteArray content;
        for (int i = 0; i < 10000; ++i)
            content.append(char(i * 7 % 256));
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        QVERIFY(writePrivateFile(source, content));
        const QString target = dir.filePath(QStringLiteral("000.txt"));
        QCOMPARE(Uud::EncodeFile(source, target, QStringLiteral("Zürich \"plan\".pdf")), 0);
        QCOMPARE(QFile::permissions(target),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);

        const QByteArray part = fileBytes(target);
        const QList<QByteArray> lines = part.mid(part.indexOf("\r\n\r\n") + 4).split('\n');
        QCOMPARE(lines.first().size(), 77); // 76 and the CR
        for (const QByteArray& line : lines)
            QVERIFY2(line.size() <= 77 && line.endsWith('\r') == !line.isEmpty(), line.constData());
        QVERIFY(part.contains("filename*=UTF-8''Z%C3%BCrich%20%22plan%22.pdf"));

        QCOMPARE(Uud::EncodeFile(dir.filePath(QStringLiteral("missing")), target, "x"), 1);

        const QByteArray message = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
                                   "boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\n"
                                   "hi\r\n--B\r\n" +
                                   part + "--B--\r\n";
        Uud uud;
        QCOMPARE(uud.LoadMessage(message), 0);
        QCOMPARE(uud.PartName(1), QStringLiteral("Zürich \"plan\".pdf"));
        QCOMPARE(uud.part(1)->content, content);
        const QString decoded = dir.filePath(QStringLiteral("out.bin"));
        QCOMPARE(uud.DecodePart(1, decoded), 0);
        QCOMPARE(fileBytes(decoded), content);
        QCOMPARE(uud.DecodePart(1, dir.filePath(QStringLiteral("no/such/dir/x"))), 2);
    }
};

QTEST_GUILESS_MAIN(TestUud)
#include "tst_Uud.moc"

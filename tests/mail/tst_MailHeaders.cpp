#include "mail/core/MailHeaders.h"

#include <QTest>

using namespace zarno::mail;

class TestMailHeaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("subject2");
        QTest::addColumn<QString>("replyTo");

        QTest::newRow("plain headers")
            << QByteArray("Return-Path: <ann@example.org>\r\nFrom: Ann <ann@example.org>\r\n"
                          "Subject: Lunch\r\n\r\nSee you.\r\n")
            << "Ann <ann@example.org>\r\nSubj:Lunch"
            << "Lunch"
            << "ann@example.org";
        QTest::newRow("folded and encoded")
            << QByteArray("From: =?UTF-8?B?SsO8cmdlbg==?= <j@example.org>\r\nSubject: a long\r\n"
                          " =?ISO-8859-1?Q?f=FCr?= subject\r\n\r\nbody\r\n")
            << QString::fromUtf8("J\u00fcrgen <j@example.org>\r\nSubj:a long f\u00fcr subject")
            << QString::fromUtf8("a long f\u00fcr subject") << "No reply address";
        QTest::newRow("name and address in one encoded word")
            << QByteArray(
                   "From: =?UTF-8?B?SsO8cmdlbiA8akBleGFtcGxlLm9yZz4=?=\r\nSubject: x\r\n\r\n")
            << QString::fromUtf8("J\u00fcrgen <j@example.org>\r\nSubj:x") << "x"
            << "No reply address";
        QTest::newRow("no sender, no subject") << QByteArray("To: x@example.org\r\n\r\nbody\r\n")
                                               << "From=Error \r\nSubj:Subject=Error "
                                               << "Subject=Error "
                                               << "No reply address";
        QTest::newRow("body and signature text are not headers")
            << QByteArray("DKIM-Signature: v=1; h=from:subject:to; b=abc\r\nTo: y@example.org\r\n"
                          "\r\nFrom: spoof@example.org\r\nSubject: not this\r\n")
            << "From=Error \r\nSubj:Subject=Error "
            << "Subject=Error "
            << "No reply address";
        QTest::newRow("empty sender") << QByteArray("From:\r\nSubject: x\r\n\r\n") << "\r\nSubj:x"
                                      << "x"
                                      << "No reply address";
        QTest::newRow("bare return path brackets")
            << QByteArray("Return-Path: <>\r\nSubject: bounce\r\n\r\n")
            << "From=Error \r\nSubj:bounce"
            << "bounce"
            << "";
        QTest::newRow("headers only, bare line feeds")
            << QByteArray("From: b@example.org\nSubject: lf\n") << "b@example.org\r\nSubj:lf"
            << "lf"
            << "No reply address";
        const QByteArray longSubject(300, 's');
        QTest::newRow("long subject cut to 255")
            << QByteArray("From: c@example.org\r\nSubject: " + longSubject + "\r\n\r\n")
            << QString("c@example.org\r\nSubj:" + QString(300, 's')).left(255) << QString(255, 's')
            << "No reply address";
    }
    void summary()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, subject);
        QFETCH(QString, subject2);
        QFETCH(QString, replyTo);
        const MailSummary s = summarizeMail(readMailHeaders(message));
        QCOMPARE(s.subject, subject);
        QCOMPARE(s.subject2, subject2);
        QCOMPARE(s.replyTo, replyTo);
    }
};

QTEST_GUILESS_MAIN(TestMailHeaders)
#include "tst_MailHeaders.moc"

#include "MailTestDb.h"
#include "TabWalk.h"
#include "WheelOver.h"
#include "mail/MailProps.h"
#include "platform/Dialogs.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"
#include "platform/Toolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zarno;
using namespace zarno::mail;
using zarno::mail::testing::MailTestDb;

namespace {

QVariant field(MailTestDb& t, const char* name)
{
    return t.db().scalar(
        QStringLiteral("SELECT \"%1\" FROM \"User\" WHERE UserID = :u").arg(QLatin1String(name)),
        {{QStringLiteral(":u"), t.user}});
}

QString unscrambled(const QVariant& blob)
{
    return scrambleLongText(scrambledFromBlob(blob.toByteArray()), settings::scrambleKey());
}

void fill(MailProps& w)
{
    w.mailPropText(0)->setText(QStringLiteral("ann@example.org"));
    w.mailPropText(1)->setText(QStringLiteral("pop.example.org"));
    w.mailPropText(2)->setText(QStringLiteral("ann"));
    w.mailPropText(3)->setText(QStringLiteral("a pop password longer than twenty"));
    w.mailPropText(4)->setText(QStringLiteral("5"));
    w.findChild<QLineEdit*>(QStringLiteral("MailPortText"))->setText(QStringLiteral("995"));
    w.findChild<QComboBox*>(QStringLiteral("MailSecurity"))->setCurrentIndex(2);
    w.mailPropSMTPText(0)->setText(QStringLiteral("smtp.example.org"));
    w.mailPropSMTPText(1)->setText(QStringLiteral("ann.smtp"));
    w.mailPropSMTPText(2)->setText(QStringLiteral("smtp secret"));
    w.findChild<QCheckBox*>(QStringLiteral("ChckAuthetication"))->setChecked(true);
}

} // namespace

class TestMailProps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newUserShowsDefaultsAndNoData()
    {
        MailTestDb t;
        MailProps w;
        w.Form_Load();
        QVERIFY(w.toolbar()->isButtonEnabled(1));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.mailPropSMTPText(i)->text(), QStringLiteral("No data"));
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("MailPortText"))->text(), "110");
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("SMTPPortText"))->text(), "25");
        QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("MailSecurity"))->currentText(), "None");
    }

    void tabGoesDownTheWindow()
    {
        MailTestDb t;
        MailProps w;
        w.Form_Load();
        w.show();
        QCOMPARE(
            tabWalk(w.mailPropText(0), &w),
            (QStringList{"MailPropText0", "MailPropText1", "MailPortText", "MailSecurity",
                         "MailPropText2", "MailPropText3", "MailPropText4", "ChkOnlyContactMail",
                         "MailPropSMTPText0", "SMTPPortText", "SMTPSecurity", "ChckAuthetication",
                         "MailPropSMTPText1", "MailPropSMTPText2", "Save"}));
    }

    // While the fields scroll, the wheel over a list box scrolls them,
    // unless the box has the focus.
    void wheelOverASecurityBoxScrollsTheFields()
    {
        MailTestDb t;
        MailProps w;
        w.Form_Load();
        w.resize(w.width(), 160);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* scroll = w.findChild<QScrollArea*>();
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        auto* security = w.findChild<QComboBox*>(QStringLiteral("MailSecurity"));
        scroll->ensureWidgetVisible(security);
        const int top = bar->value();
        w.mailPropText(0)->setFocus();
        QTRY_VERIFY(w.mailPropText(0)->hasFocus());

        wheelOver(security, -1);
        QCOMPARE(security->currentIndex(), 0);
        QVERIFY(!security->hasFocus());
        QVERIFY(bar->value() > top);

        security->setFocus();
        QTRY_VERIFY(security->hasFocus());
        const int now = bar->value();
        wheelOver(security, -1);
        QCOMPARE(security->currentIndex(), 1);
        QCOMPARE(bar->value(), now);
    }

    void savesSecretsScrambledAndReloads()
    {
        MailTestDb t;
        dialogs::Seam seam;
        {
            MailProps w;
            w.Form_Load();
            fill(w);
            w.Toolbar_ButtonClick(QStringLiteral("Save"));
        }
        QVERIFY(seam.shown().isEmpty());
        QCOMPARE(unscrambled(field(t, "Mail password")),
                 QStringLiteral("a pop password longer than twenty"));
        QVERIFY(!field(t, "Mail password").toByteArray().contains("password"));
        QCOMPARE(field(t, "SMTP").toString(), QStringLiteral("smtp.example.org\r\nann.smtp\r\n"));
        QCOMPARE(unscrambled(field(t, "SMTP password")), QStringLiteral("smtp secret"));
        QCOMPARE(field(t, "SMTP user name").toString(), QStringLiteral("YW5uLnNtdHA="));
        QCOMPARE(field(t, "SMTP authentication").toInt(), 1);
        QCOMPARE(field(t, "Mail port").toInt(), 995);
        QCOMPARE(field(t, "Mail security").toInt(), 2);
        QCOMPARE(field(t, "Mail interval").toInt(), 5);

        const core::ProgramVariables& g = core::app();
        QCOMPARE(g.gMailServer, QStringLiteral("pop.example.org"));
        QCOMPARE(g.gMailPassword, QStringLiteral("a pop password longer than twenty"));
        QCOMPARE(g.gMailInterval, 5);
        QCOMPARE(g.gMailPort, 995);
        QCOMPARE(g.gSMTPPassword, QString::fromLatin1(QByteArray("smtp secret").toBase64()));
        QVERIFY(g.gSMTPAuthentication);

        MailProps again;
        again.Form_Load();
        QCOMPARE(again.mailPropText(3)->text(),
                 QStringLiteral("a pop password longer than twenty"));
        QCOMPARE(again.mailPropSMTPText(1)->text(), QStringLiteral("ann.smtp"));
        QCOMPARE(again.mailPropSMTPText(2)->text(), QStringLiteral("smtp secret"));
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("ChckAuthetication"))->isChecked());

        // Without authentication the SMTP logon is forgotten.
        again.findChild<QCheckBox*>(QStringLiteral("ChckAuthetication"))->setChecked(false);
        again.Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(field(t, "SMTP user name").toString(), QString());
        QCOMPARE(field(t, "SMTP password").toByteArray(), QByteArray());
        QCOMPARE(field(t, "SMTP authentication").toInt(), 0);
    }

    void badTextSavesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("interval not a number") << "MailPropText4"
                                               << "soon";
        QTest::newRow("negative interval") << "MailPropText4"
                                           << "-1";
        QTest::newRow("port zero") << "MailPortText"
                                   << "0";
        QTest::newRow("port too big") << "SMTPPortText"
                                      << "70000";
    }
    void badTextSavesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        MailTestDb t;
        dialogs::Seam seam;
        MailProps w;
        w.Form_Load();
        fill(w);
        w.findChild<QLineEdit*>(box)->setText(text);
        w.Toolbar_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(seam.shown().size(), 1);
        QVERIFY(seam.lastPrompt().startsWith(QStringLiteral("Error saving mail settings")));
        QVERIFY(field(t, "Mail server").isNull());
        QVERIFY(core::app().gMailServer.isEmpty());
    }

    void missingUserRow()
    {
        MailTestDb t;
        dialogs::Seam seam;
        core::app().gCurrentUserID = 999;
        MailProps w;
        w.Form_Load();
        QCOMPARE(seam.lastPrompt(), QStringLiteral("Error binding user record!"));
        QCOMPARE(seam.shown().last().title, QStringLiteral("Data read error"));
        QVERIFY(!w.toolbar()->isButtonEnabled(1));
    }
};

QTEST_MAIN(TestMailProps)
#include "tst_MailProps.moc"

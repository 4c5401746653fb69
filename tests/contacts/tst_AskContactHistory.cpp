#include "core/ChildWindow.h"
#include "core/ContactHistoryEntry.h"
#include "core/ProgramVariables.h"
#include "platform/Dialogs.h"
#include "platform/WindowRegistry.h"

#include <QTest>

using namespace zarno;
using namespace zarno::core;

namespace {

struct Added {
    qint64 contact;
    QString date;
    QString memo;
};

// A history window that records the notes it is asked to add.
class FakeHistory : public ChildWindow, public ContactHistoryEntry {
public:
    explicit FakeHistory(QList<Added>* added)
        : ChildWindow(QStringLiteral("ContactHistory"), Kind::Prop), m_added(added)
    {
    }
    void SubAddHistoryRecord(const QString& dateText, const QString& memo) override
    {
        m_added->append({core::app().gCurrentContactID, dateText, memo});
    }

private:
    QList<Added>* m_added;
};

} // namespace

class tst_AskContactHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_added.clear();
        WindowRegistry::instance().registerFactory(QStringLiteral("ContactHistory"),
                                                   [this] { return new FakeHistory(&m_added); });
        core::app().gCurrentContactID = 42;
    }
    void cleanup()
    {
        for (QWidget* window : WindowRegistry::instance().windows())
            WindowRegistry::unload(window);
        core::app().gMailSending = false;
    }

    void yesAddsTheNoteForTheCurrentContact_data()
    {
        QTest::addColumn<bool>("mailSending");
        QTest::newRow("idle manager") << false;
        // While a mail is sent the manager shows nothing, yet the note counts.
        QTest::newRow("mail being sent") << true;
    }
    void yesAddsTheNoteForTheCurrentContact()
    {
        QFETCH(bool, mailSending);
        core::app().gMailSending = mailSending;
        dialogs::Seam seam;
        seam.answer(dialogs::vbYes);
        core::SubAskContactHistory(QStringLiteral("Phone call"), QStringLiteral("the note"));
        QCOMPARE(seam.shown().size(), 1);
        QCOMPARE(seam.shown()[0].prompt, QStringLiteral("Enter Phone call into contact history?"));
        QCOMPARE(seam.shown()[0].title, QStringLiteral("History"));
        QCOMPARE(seam.shown()[0].style,
                 dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton1);
        QCOMPARE(m_added.size(), 1);
        QCOMPARE(m_added[0].contact, 42);
        QCOMPARE(m_added[0].date, QString());
        QCOMPARE(m_added[0].memo, QStringLiteral("the note"));
    }

    void noAddsNothingAndOpensNothing()
    {
        dialogs::Seam seam;
        seam.answer(dialogs::vbNo);
        core::SubAskContactHistory(QStringLiteral("Email"), QStringLiteral("x"));
        QVERIFY(m_added.isEmpty());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("ContactHistory")));
    }

private:
    QList<Added> m_added;
};

QTEST_MAIN(tst_AskContactHistory)
#include "tst_AskContactHistory.moc"

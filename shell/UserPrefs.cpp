#include "shell/UserPrefs.h"

#include "core/DatabaseConnection.h"
#include "core/MainFrame.h"
#include "core/MenuCommands.h"
#include "core/PrefsStore.h"
#include "core/ProgramVariables.h"
#include "core/SharedRoutines.h"
#include "core/UserStore.h"
#include "core/WindowManager.h"
#include "platform/Dialogs.h"
#include "platform/Scrambler.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace zarno::shell {

namespace {

const char* const kChkCaptions[5] = {"Stay on top", "Stretch", "Run client in taskbar",
                                     "2nd window", "Close client on exit"};
// The logon prompt takes no longer password.
constexpr int kPasswordLength = 8;
// The error number of a call the scrambler refuses.
constexpr int kErrPasswordTooLong = 5;

void showDbError(const db::DbError& e, const QString& message)
{
    core::SubShowError(e.number(), e.description(), message);
}

} // namespace

UserPrefs::UserPrefs() : ChildWindow(QStringLiteral("UserPrefs"), Kind::Prop)
{
    setWindowTitle(QStringLiteral("User preferences"));
    // Small type and tight spacing: the window shares the main window's
    // short height with nothing else.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(6, 4, 6, 4);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    columns->addLayout(left);
    for (int i = 0; i < 5; ++i) {
        m_chk[i] = new QCheckBox(QString::fromLatin1(kChkCaptions[i]), this);
        m_chk[i]->setObjectName(QStringLiteral("ChkPrefs%1").arg(i));
        left->addWidget(m_chk[i]);
        connect(m_chk[i], &QCheckBox::clicked, this, [this, i] { ChkPrefs_Click(i); });
    }
    m_usePassword = new QCheckBox(QStringLiteral("Lock account with password"), this);
    m_usePassword->setObjectName(QStringLiteral("CkUsePassword"));
    connect(m_usePassword, &QCheckBox::toggled, this, &UserPrefs::CkUsePassword_Click);
    left->addWidget(m_usePassword);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("UserPasswordTxT"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(kPasswordLength);
    left->addWidget(m_password);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    columns->addLayout(right, 1);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    right->addLayout(form);
    m_stick = new QComboBox(this);
    m_stick->setObjectName(QStringLiteral("LstStick"));
    m_stick->addItems({QStringLiteral("None"), QStringLiteral("Top left"),
                       QStringLiteral("Bottom left"), QStringLiteral("Top right"),
                       QStringLiteral("Bottom right")});
    form->addRow(QStringLiteral("Stick to"), m_stick);
    m_homeCity = new QComboBox(this);
    m_homeCity->setObjectName(QStringLiteral("ListHomeCity"));
    form->addRow(QStringLiteral("My home city"), m_homeCity);
    auto* frame = new QGroupBox(QStringLiteral("Show"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(4, 0, 4, 0);
    const char* const options[2] = {"Day planner", "My world cities"};
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(QString::fromLatin1(options[i]), frame);
        m_opt[i]->setObjectName(QStringLiteral("OptPrefs%1").arg(i));
        frameLayout->addWidget(m_opt[i]);
    }
    right->addWidget(frame);
    right->addWidget(new QLabel(QStringLiteral("My cities"), this));
    m_listing = new QListWidget(this);
    m_listing->setObjectName(QStringLiteral("Listing"));
    right->addWidget(m_listing, 1);
    connect(m_listing, &QListWidget::itemChanged, this, &UserPrefs::Listing_ItemCheck);
}

void UserPrefs::SubEnableInput(bool enable)
{
    for (QCheckBox* box : m_chk)
        box->setEnabled(enable);
    for (QRadioButton* option : m_opt)
        option->setEnabled(enable);
    m_usePassword->setEnabled(enable);
    m_password->setEnabled(enable);
    m_stick->setEnabled(enable);
}

void UserPrefs::Form_Load()
{
    setLeftTwips(10);
    m_citiesLoading = true;
    m_prefsLoading = true;
    m_listing->clear();
    m_homeCity->clear();
    m_password->clear();
    m_listing->setEnabled(false);
    m_homeCity->setEnabled(false);
    SubEnableInput(false);
    m_stick->setCurrentIndex(0);
    loadCities();
    m_citiesLoading = false;
    m_userLoaded = loadUser();
    m_prefsLoading = false;
}

void UserPrefs::loadCities()
{
    std::vector<core::UserCity> cities;
    try {
        cities = core::PrefsStore(core::database()).userCities(core::app().gCurrentUserID);
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error loading my city list!"));
        return;
    }
    for (const core::UserCity& city : cities) {
        auto* item = new QListWidgetItem(city.CityName, m_listing);
        item->setData(Qt::UserRole, city.CityID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(city.chosen ? Qt::Checked : Qt::Unchecked);
        m_homeCity->addItem(city.CityName, int(std::lround(city.TimeZone * 100)));
    }
    m_listing->setEnabled(true);
    m_homeCity->setEnabled(true);
    if (m_listing->count() > 0) {
        m_listing->setCurrentRow(0);
        m_homeCity->setCurrentIndex(0);
    }
}

bool UserPrefs::loadUser()
{
    const qint64 user = core::app().gCurrentUserID;
    std::optional<core::UserRecord> record;
    std::optional<int> homeIndex;
    try {
        record = core::UserStore(core::database()).find(user);
        homeIndex = core::PrefsStore(core::database()).homeCityIndex(user);
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error reading user data!"));
        return false;
    }
    if (!record) {
        dialogs::msgBox(QStringLiteral("Error could not locate user record!"),
                        dialogs::vbExclamation, QStringLiteral("Data access error"));
        return false;
    }
    const bool checks[5] = {record->KeepOnTop, record->Stretch, record->Client, record->Window2,
                            record->CloseClient};
    for (int i = 0; i < 5; ++i)
        m_chk[i]->setChecked(checks[i]);
    m_opt[0]->setChecked(record->ShowPlanner);
    m_opt[1]->setChecked(record->ShowCityList);
    m_usePassword->setChecked(record->UsePassword);
    CkUsePassword_Click();
    m_stick->setCurrentIndex(int(std::clamp<qint64>(record->Stick.value_or(0), 0, 4)));
    if (!record->Password.isEmpty()) {
        if (const auto clear = core::ScrambleText(scrambledFromBlob(record->Password)))
            m_password->setText(*clear);
    }
    if (homeIndex && *homeIndex >= 0 && *homeIndex < m_homeCity->count())
        m_homeCity->setCurrentIndex(*homeIndex);
    ChkPrefs_Click(0);
    SubEnableInput(true);
    return true;
}

void UserPrefs::ChkPrefs_Click(int index)
{
    if (index != 0)
        return;
    if (core::MainFrame* frame = core::MainFrame::instance())
        frame->setTopmost(m_chk[0]->isChecked());
}

void UserPrefs::CkUsePassword_Click()
{
    // The password is typed only while the lock is off.
    m_password->setVisible(!m_usePassword->isChecked());
}

void UserPrefs::Listing_ItemCheck(QListWidgetItem* item)
{
    if (m_citiesLoading || !item)
        return;
    const bool adding = item->checkState() == Qt::Checked;
    bool chosen = !adding;
    try {
        chosen = core::PrefsStore(core::database())
                     .toggleCity(core::app().gCurrentUserID, item->data(Qt::UserRole).toLongLong());
    } catch (const db::DbError& e) {
        showDbError(e, adding ? QStringLiteral("Error adding city to my city list!")
                              : QStringLiteral("Error removing city from my city list!"));
    }
    // The check mark shows what is stored.
    m_citiesLoading = true;
    item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    m_citiesLoading = false;
}

void UserPrefs::SubSave()
{
    if (m_prefsLoading || !m_userLoaded || m_saved)
        return;
    m_saved = true;
    auto& g = core::app();
    core::UserPreferences p;
    p.KeepOnTop = m_chk[0]->isChecked();
    p.Stretch = m_chk[1]->isChecked();
    p.Client = m_chk[2]->isChecked();
    p.Window2 = m_chk[3]->isChecked();
    p.CloseClient = m_chk[4]->isChecked();
    p.ShowPlanner = m_opt[0]->isChecked();
    p.ShowCityList = m_opt[1]->isChecked();
    p.UsePassword = m_usePassword->isChecked();
    const std::optional<QString> scrambled = core::ScrambleText(m_password->text());
    if (scrambled)
        p.Password = scrambledToBlob(*scrambled);
    p.HomeCityIndex = std::max(0, m_homeCity->currentIndex());
    p.HomeCityTimeOffset =
        m_homeCity->currentIndex() >= 0 ? m_homeCity->currentData().toInt() / 100.0 : 0.0;
    p.Stick = std::max(0, m_stick->currentIndex());
    try {
        if (!core::PrefsStore(core::database()).savePreferences(g.gCurrentUserID, p)) {
            dialogs::msgBox(QStringLiteral("Error could not locate user record!"),
                            dialogs::vbExclamation, QStringLiteral("Data access error"));
            return;
        }
    } catch (const db::DbError& e) {
        showDbError(e, QStringLiteral("Error saving user preferences!"));
        return;
    }
    g.gShowPlanner = p.ShowPlanner;
    g.gShowCityList = p.ShowCityList;
    g.gUsePassword = p.UsePassword;
    g.gHomeCityTimeOffset = p.HomeCityTimeOffset;
    if (!scrambled)
        core::SubShowError(kErrPasswordTooLong, QStringLiteral("The password is too long."),
                           QStringLiteral("Error saving user preferences!"));
}

void UserPrefs::closeEvent(QCloseEvent* event)
{
    SubSave();
    core::ChildWindow::closeEvent(event);
}

void registerUserPrefs()
{
    WindowRegistry::instance().registerFactory(QStringLiteral("UserPrefs"),
                                               [] { return new UserPrefs; });
    core::registerMenuCommand(QStringLiteral("Prefs"), [] {
        core::SubShowChildWindow(core::loadChild(QStringLiteral("UserPrefs")), false, false);
    });
}

} // namespace zarno::shell

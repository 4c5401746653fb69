#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace zarno::core {

// What belongs to the logged-on user: their settings and everything handed
// between windows on their behalf. Logout replaces it as a whole, so nothing
// of one user is left for the next.
struct UserVariables {
    // Current user and settings
    qint64 gCurrentUserID = 0; // 0 = nobody
    QString gUserName;
    bool gUsePassword = false;
    QString gUserPassword;
    bool gPasswordAccepted = false;
    double gHomeCityTimeOffset = 0;
    bool gStretch = false;
    bool gWindow2 = false;
    QString gLastWindow2;
    bool gShowPlanner = false;
    bool gShowCityList = false;
    bool gClient = false;
    bool gCloseClient = false;
    int gStick = 0;
    qint32 gMain2ndTop = 0;
    qint32 gMain2ndLeft = 0;
    qint32 gMain2ndWidth = 0;
    qint32 gMain2ndHeight = 0;
    QString gMailServer;
    QString gMailUserName;
    QString gMailPassword;
    qint64 gMailInterval = 0;
    bool gOnlyContactMail = false;
    bool gSMTPAuthentication = false;
    QString gSMTPServer;
    QString gUserEmail;
    QString gSMTPUserName;
    QString gSMTPPassword;
    int gMailPort = 110;
    int gMailSecurity = 0; // 0 none, 1 STARTTLS, 2 SSL/TLS
    int gSMTPPort = 25;
    int gSMTPSecurity = 0;

    // Layout state of the session
    bool gCalendarShown = false;
    bool gSavedCalendarShown = false;
    bool gSavedStretch = false;
    bool gSavedWindow2 = false;
    double gSavedMainTop = 0;
    double gSavedMainLeft = 0;
    bool gFeedbackMode = false;
    qint64 gLaunchGroupRow = 0;
    QString gLaunchGroupName;

    // Records handed to property windows (0 = a new record)
    qint64 gCurrentTaskID = 0;
    qint64 gDragTaskID = 0;
    QString gDragTaskText;
    qint64 gCurrentContactID = 0;
    qint64 gCurrentPasswordID = 0;
    qint64 gCurrentAnniversaryID = 0;
    qint64 gCurrentAnniversaryDatesID = 0;
    QString gMailToAddress;
    qint64 gCurrentHistoryID = 0;

    // Task list state of the session
    int gTaskFilterIndex = 0;
    QString gTaskSearchText;
    bool gTaskFilterReset = false;
    // The checklist texts last copied, held for this user only.
    QStringList gClipList;

    // Planner state
    std::optional<QDate> gPlannerDate; // empty until the planner first loads
    int gPlannerTopRow = -1;           // -1 = scroll to the current time
    QTime gSelectionStart;
    QTime gSelectionEnd;
    int gSelectedEventIndex = 0;
    qint64 gSelectedPlannerID = 0;
    qint64 gSelectedElementID = 0;
    int gTimeChangeMode = 0;
    QDate gAnniversaryListDate;
    int gAnniversaryListMode = 0;
};

// The main program's variables, shared by all its windows for the life of
// the program.
struct ProgramVariables : UserVariables {
    QString gCommandLine;
    int gTwipsPerPixelX = 15;
    int gTwipsPerPixelY = 15;
    bool gMain2ndMode = false;
    bool gMailSending = false;
    double gUserListIndex = 0;
    // The contact list's sort clause and company display outlive logout.
    QString gContactSortOrder;
    bool gShowCompany = false;

    // Forgets everything of the user who logged out.
    void clearUser() { static_cast<UserVariables&>(*this) = UserVariables{}; }
};

ProgramVariables& app();

} // namespace zarno::core

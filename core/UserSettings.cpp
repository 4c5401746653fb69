#include "core/UserSettings.h"

#include "core/MainFrame.h"
#include "core/SharedRoutines.h"
#include "core/WindowManager.h"
#include "platform/Scrambler.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

namespace zarno::core {

namespace {

// The stored scrambled text back in the clear; nothing when it cannot be.
std::optional<QString> unscramble(const QByteArray& stored)
{
    return ScrambleText(scrambledFromBlob(stored));
}

QString unscrambleLong(const QByteArray& stored)
{
    return scrambleLongText(scrambledFromBlob(stored), settings::scrambleKey());
}

} // namespace

LoadedUserSettings loadUserSettings(const UserRecord& r, const UserVariables& current,
                                    const QDate& today, int workAreaHeightTwips)
{
    LoadedUserSettings out;
    UserVariables& v = out.variables;
    auto& steps = out.frameSteps;
    v = current;
    v.gCurrentUserID = 0;
    v.gUsePassword = false;
    v.gUserName.clear();
    v.gUserPassword.clear();
    v.gAnniversaryListDate = today;

    v.gCurrentUserID = r.UserID;
    v.gUsePassword = r.UsePassword;
    v.gUserName = r.Name;
    if (!r.Password.isEmpty()) {
        if (auto plain = unscramble(r.Password))
            v.gUserPassword = *plain;
    }
    steps.push_back(r.LocationTop ? FrameStep{FrameStep::Top, *r.LocationTop}
                                  : FrameStep{FrameStep::CentreTop});
    steps.push_back(r.LocationLeft ? FrameStep{FrameStep::Left, *r.LocationLeft}
                                   : FrameStep{FrameStep::CentreLeft});
    v.gHomeCityTimeOffset = r.HomeCityTimeOffset.value_or(0);
    v.gMailServer = r.MailServer.value_or(QString());

    // The SMTP field holds the server on its first line.
    const QString smtp = r.SMTP.value_or(QString());
    v.gSMTPServer = smtp.section(QStringLiteral("\r\n"), 0, 0);
    if (v.gSMTPServer.isEmpty())
        v.gSMTPServer = smtp;

    v.gMailUserName = r.MailUserName.value_or(QString());
    // Mail passwords may be longer than the key: they are scrambled a key's
    // length at a time.
    v.gMailPassword = unscrambleLong(r.MailPassword);
    v.gUserEmail = r.UserEmail.value_or(QString());
    v.gMailInterval = r.MailInterval.value_or(0);
    v.gOnlyContactMail = r.OnlyContactMail;
    v.gSMTPAuthentication = r.SMTPAuthentication;
    v.gSMTPUserName = r.SMTPUserName.value_or(QString());
    // The SMTP logon wants the password as base64; that text lives in memory
    // only.
    v.gSMTPPassword = QString::fromLatin1(unscrambleLong(r.SMTPPassword).toUtf8().toBase64());
    v.gMailPort = int(r.MailPort);
    v.gMailSecurity = int(r.MailSecurity);
    v.gSMTPPort = int(r.SMTPPort);
    v.gSMTPSecurity = int(r.SMTPSecurity);

    v.gStretch = r.Stretch;
    if (v.gStretch && !v.gUsePassword) {
        steps.push_back({FrameStep::Top, 0});
        steps.push_back({FrameStep::Height, workAreaHeightTwips});
    } else {
        steps.push_back({FrameStep::Height, 3255});
    }
    v.gShowPlanner = r.ShowPlanner;
    v.gShowCityList = r.ShowCityList;
    if (!v.gShowPlanner && !v.gShowCityList)
        v.gShowPlanner = true;
    steps.push_back({FrameStep::Topmost, r.KeepOnTop ? 1 : 0});
    v.gClient = r.Client;
    v.gWindow2 = r.Window2;
    if (!v.gWindow2) {
        steps.push_back({FrameStep::Width, 6810});
    } else {
        steps.push_back({FrameStep::Width, 11700});
        v.gLastWindow2 = r.LastWindow2.value_or(QString());
        if (v.gLastWindow2.isEmpty())
            v.gLastWindow2 = QStringLiteral("Tasks");
    }
    if (r.Main2ndTop)
        v.gMain2ndTop = qint32(*r.Main2ndTop);
    if (r.Main2ndLeft)
        v.gMain2ndLeft = qint32(*r.Main2ndLeft);
    if (r.Main2ndWidth)
        v.gMain2ndWidth = qint32(*r.Main2ndWidth);
    if (r.Main2ndHeight)
        v.gMain2ndHeight = qint32(*r.Main2ndHeight);
    if (r.Stick)
        v.gStick = int(*r.Stick);
    steps.push_back({FrameStep::PlaceCorner});
    v.gCloseClient = r.CloseClient;
    return out;
}

void applyFrameSteps(const std::vector<FrameStep>& steps)
{
    MainFrame* frame = MainFrame::instance();
    if (!frame)
        return;
    const QSize screen = twips::screenSize();
    for (const FrameStep& step : steps) {
        const QRect r = frame->frameRectTwips();
        switch (step.kind) {
        case FrameStep::Top:
            frame->setFrameTopTwips(int(step.value));
            break;
        case FrameStep::Left:
            frame->setFrameLeftTwips(int(step.value));
            break;
        case FrameStep::CentreTop:
            frame->setFrameTopTwips(screen.height() / 2 - r.height() / 2);
            break;
        case FrameStep::CentreLeft:
            frame->setFrameLeftTwips(screen.width() / 2 - r.width() / 2);
            break;
        case FrameStep::Height:
            frame->setFrameHeightTwips(int(step.value));
            break;
        case FrameStep::Width:
            frame->setFrameWidthTwips(int(step.value));
            break;
        case FrameStep::Topmost:
            frame->setTopmost(step.value != 0);
            break;
        case FrameStep::PlaceCorner:
            SubPlaceMainWindow();
            break;
        }
    }
}

} // namespace zarno::core

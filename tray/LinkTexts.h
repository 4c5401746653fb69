#pragma once

#include <QString>

// The texts the tray program reads from and writes into its link box.
namespace zarno::tray {

// What a text poked by the main program asks for, by its leading number.
struct LinkMessage {
    enum class Kind {
        UserId,     // a positive number: load that user
        Quit,       // 0, and any text that does not start with a number
        MainClosed, // -1
        Ignored,    // any other negative number, such as the logout's -999
    };
    Kind kind = Kind::Ignored;
    qint32 userId = 0;

    bool operator==(const LinkMessage&) const = default;
};
LinkMessage parseLinkText(const QString& text);

// Written at the end of start-up; the main program waits for it.
inline const QString kDdeReady = QStringLiteral("I am here");

// The events request: "M0", the planner date "mm/dd/yyyy" and the day-grid
// row as three digits. With no date known it is "M0" alone, which opens the
// planner where it stands.
QString eventsRequest(const QString& date, int row);
// "M1" tasks, "M2" mail, "M3" anniversaries.
QString windowRequest(int line);

} // namespace zarno::tray

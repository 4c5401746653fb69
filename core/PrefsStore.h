#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace zarno::core {

// One city as one user sees it: listed once, chosen or not by that user.
struct UserCity {
    qint64 CityID = 0;
    QString CityName;    // "City name"
    double TimeZone = 0; // "Time zone", hours
    bool chosen = false;
};

// The settings the preferences window writes back to table User.
struct UserPreferences {
    bool KeepOnTop = false;
    bool Stretch = false;
    bool Client = false;
    bool Window2 = false;
    bool CloseClient = false;
    bool ShowPlanner = false;
    bool ShowCityList = false;
    bool UsePassword = false;
    // Empty keeps the stored password (one that could not be scrambled).
    std::optional<QByteArray> Password;
    int HomeCityIndex = 0;
    double HomeCityTimeOffset = 0;
    int Stick = 0;
};

// The SQL of the cities and of the preferences. Every method throws
// db::DbError when the engine fails.
class PrefsStore {
public:
    explicit PrefsStore(db::Database& db) : m_db(db) {}

    // Every city in the order the list has always had (cities are only
    // appended), each marked with this user's choice only.
    std::vector<UserCity> userCities(qint64 userID);
    // This user's choice of the city switched: a link added where there was
    // none, removed where there was one. Other users' links stay. True when
    // the city is now chosen.
    bool toggleCity(qint64 userID, qint64 cityID);
    // The stored place of the home city in the list; empty when not set.
    std::optional<int> homeCityIndex(qint64 userID);
    // False when the user is gone.
    bool savePreferences(qint64 userID, const UserPreferences& prefs);

private:
    db::Database& m_db;
};

} // namespace zarno::core

#include "core/PrefsStore.h"

namespace zarno::core {

namespace {
const QString kU = QStringLiteral(":u");
const QString kC = QStringLiteral(":c");
} // namespace

std::vector<UserCity> PrefsStore::userCities(qint64 userID)
{
    db::Statement query = m_db.prepare(
        QStringLiteral("SELECT CityID, \"City name\", \"Time zone\", max(UserLink IS :u) AS Chosen "
                       "FROM \"User cities Q\" GROUP BY CityID ORDER BY CityID"));
    query.bind(kU, userID);
    std::vector<UserCity> cities;
    while (query.next()) {
        UserCity c;
        c.CityID = query.value(0).toLongLong();
        c.CityName = query.value(1).toString();
        c.TimeZone = query.value(2).toDouble();
        c.chosen = query.value(3).toInt() != 0;
        cities.push_back(std::move(c));
    }
    return cities;
}

bool PrefsStore::toggleCity(qint64 userID, qint64 cityID)
{
    db::Transaction transaction(m_db);
    const int removed = m_db.exec(
        QStringLiteral("DELETE FROM \"User cities\" WHERE UserLink = :u AND CityLink = :c"),
        {{kU, userID}, {kC, cityID}});
    if (removed == 0)
        m_db.exec(
            QStringLiteral("INSERT INTO \"User cities\" (UserLink, CityLink) VALUES (:u, :c)"),
            {{kU, userID}, {kC, cityID}});
    transaction.commit();
    return removed == 0;
}

std::optional<int> PrefsStore::homeCityIndex(qint64 userID)
{
    const QVariant index = m_db.scalar(
        QStringLiteral("SELECT HomeCityIndex FROM \"User\" WHERE UserID = :u"), {{kU, userID}});
    if (index.isNull())
        return std::nullopt;
    return index.toInt();
}

bool PrefsStore::savePreferences(qint64 userID, const UserPreferences& p)
{
    db::Params params{{kU, userID},
                      {QStringLiteral(":top"), p.KeepOnTop ? 1 : 0},
                      {QStringLiteral(":stretch"), p.Stretch ? 1 : 0},
                      {QStringLiteral(":client"), p.Client ? 1 : 0},
                      {QStringLiteral(":window2"), p.Window2 ? 1 : 0},
                      {QStringLiteral(":close"), p.CloseClient ? 1 : 0},
                      {QStringLiteral(":planner"), p.ShowPlanner ? 1 : 0},
                      {QStringLiteral(":cities"), p.ShowCityList ? 1 : 0},
                      {QStringLiteral(":use"), p.UsePassword ? 1 : 0},
                      {QStringLiteral(":home"), p.HomeCityIndex},
                      {QStringLiteral(":offset"), p.HomeCityTimeOffset},
                      {QStringLiteral(":stick"), p.Stick}};
    QString sql = QStringLiteral(
        "UPDATE \"User\" SET KeepOnTop = :top, Stretch = :stretch, Client = :client, "
        "Window2 = :window2, \"Close client\" = :close, ShowPlanner = :planner, "
        "ShowCityList = :cities, UsePassword = :use, HomeCityIndex = :home, "
        "HomeCityTimeOffset = :offset, Stick = :stick");
    if (p.Password) {
        sql += QStringLiteral(", Password = :pw");
        params.push_back({QStringLiteral(":pw"), *p.Password});
    }
    return m_db.exec(sql + QStringLiteral(" WHERE UserID = :u"), params) > 0;
}

} // namespace zarno::core

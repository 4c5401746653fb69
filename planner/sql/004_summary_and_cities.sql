-- The planner's totals by day, week and month, and the cities of the world
-- clock with the users' choices among them.

-- Minutes of an occurrence: its end less its start, from the fixed
-- 'HH:MM:SS' texts. Totals are written as hours and minutes, "2:30", and
-- run past 24 hours, "37:30".
CREATE VIEW "Schedule occurrences Q" AS
SELECT r.UserLink,
       d."Planner date",
       d."Start time",
       d."End time",
       (substr(d."End time", 1, 2) * 60 + substr(d."End time", 4, 2))
           - (substr(d."Start time", 1, 2) * 60 + substr(d."Start time", 4, 2)) AS Minutes
FROM "Planner dates" AS d
JOIN "Planner root" AS r ON r.PlannerID = d.PlannerLink;

-- Last: the latest start; LastEnd: the latest end among the occurrences that
-- start then. Both come from the largest start-and-end text, since the
-- fixed-width times sort as their texts.
CREATE VIEW "Schedule day totals Q" AS
SELECT UserLink,
       "Planner date",
       count(*) AS "Event count",
       min("Start time") AS First,
       max("Start time") AS Last,
       substr(max("Start time" || "End time"), 9) AS LastEnd,
       sum(Minutes) AS Minutes,
       CASE WHEN sum(Minutes) < 0 THEN '-' ELSE '' END
           || (abs(sum(Minutes)) / 60) || ':' || substr('0' || (abs(sum(Minutes)) % 60), -2)
           AS "Duration format"
FROM "Schedule occurrences Q"
GROUP BY UserLink, "Planner date";

-- Week: weeks start on Sunday and week 1 holds 1 January, so a year has 53
-- or 54 of them; the week belongs to the year of its dates.
CREATE VIEW "Schedule week total Q" AS
SELECT UserLink,
       Year,
       Week,
       count(*) AS "Event count",
       sum(Minutes) AS Minutes,
       CASE WHEN sum(Minutes) < 0 THEN '-' ELSE '' END
           || (abs(sum(Minutes)) / 60) || ':' || substr('0' || (abs(sum(Minutes)) % 60), -2)
           AS "Duration format"
FROM (SELECT UserLink,
             Minutes,
             CAST(substr("Planner date", 1, 4) AS INTEGER) AS Year,
             (CAST(strftime('%j', "Planner date") AS INTEGER) - 1
              + CAST(strftime('%w', "Planner date", 'start of year') AS INTEGER)) / 7 + 1
                 AS Week
      FROM "Schedule occurrences Q")
GROUP BY UserLink, Year, Week;

CREATE VIEW "Schedule month total Q" AS
SELECT UserLink,
       Year,
       Month,
       count(*) AS "Event count",
       sum(Minutes) AS Minutes,
       CASE WHEN sum(Minutes) < 0 THEN '-' ELSE '' END
           || (abs(sum(Minutes)) / 60) || ':' || substr('0' || (abs(sum(Minutes)) % 60), -2)
           AS "Duration format"
FROM (SELECT UserLink,
             Minutes,
             CAST(substr("Planner date", 1, 4) AS INTEGER) AS Year,
             CAST(substr("Planner date", 6, 2) AS INTEGER) AS Month
      FROM "Schedule occurrences Q")
GROUP BY UserLink, Year, Month;

-- The cities of the world clock. Cities are only ever appended: a user's
-- home city is kept as its place in this list.
CREATE TABLE Cities (
    CityID INTEGER PRIMARY KEY AUTOINCREMENT,
    "City name" TEXT NOT NULL,
    -- Hours from universal time, standard time all year round.
    "Time zone" REAL NOT NULL
);

-- The cities each user chose.
CREATE TABLE "User cities" (
    UserLink INTEGER NOT NULL REFERENCES "User" (UserID) ON DELETE CASCADE,
    CityLink INTEGER NOT NULL REFERENCES Cities (CityID) ON DELETE CASCADE,
    PRIMARY KEY (UserLink, CityLink)
);

-- Every city, once for each user who chose it and once with no user when
-- nobody did. A reader for one user takes each city once, with that user's
-- link where there is one.
CREATE VIEW "User cities Q" AS
SELECT c.CityID,
       c."City name",
       c."Time zone",
       u.UserLink,
       u.CityLink
FROM Cities AS c
LEFT JOIN "User cities" AS u ON u.CityLink = c.CityID;

INSERT INTO Cities ("City name", "Time zone") VALUES
    ('London', 0), ('Lisbon', 0), ('Reykjavik', 0), ('Dakar', 0),
    ('Paris', 1), ('Berlin', 1), ('Rome', 1), ('Madrid', 1), ('Stockholm', 1), ('Lagos', 1),
    ('Athens', 2), ('Cairo', 2), ('Helsinki', 2), ('Johannesburg', 2),
    ('Moscow', 3), ('Nairobi', 3), ('Riyadh', 3), ('Tehran', 3.5),
    ('Dubai', 4), ('Kabul', 4.5), ('Karachi', 5), ('New Delhi', 5.5), ('Mumbai', 5.5),
    ('Kathmandu', 5.75), ('Dhaka', 6), ('Yangon', 6.5), ('Bangkok', 7), ('Jakarta', 7),
    ('Beijing', 8), ('Hong Kong', 8), ('Singapore', 8), ('Perth', 8),
    ('Tokyo', 9), ('Seoul', 9), ('Darwin', 9.5), ('Adelaide', 9.5), ('Sydney', 10),
    ('Noumea', 11), ('Auckland', 12),
    ('Honolulu', -10), ('Anchorage', -9), ('Los Angeles', -8), ('Vancouver', -8),
    ('Denver', -7), ('Chicago', -6), ('Mexico City', -6), ('New York', -5), ('Toronto', -5),
    ('Caracas', -4), ('Halifax', -4), ('St. John''s', -3.5), ('Sao Paulo', -3),
    ('Buenos Aires', -3), ('Azores', -1);

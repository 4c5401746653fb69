-- The planner's totals by day, week and month, and the cities of the world
-- clock with the users' choices among them.

-- One row per occurrence with its user and its minutes: its end less its
-- start, from the fixed 'HH:MM:SS' texts. The dates lead: every read of the
-- totals is for a span of dates, which the date index finds in date order.
CREATE VIEW "Schedule occurrences Q" AS
SELECT r.UserLink,
       d.PlannerElementID,
       d."Planner date",
       d."Start time",
       d."End time",
       (substr(d."End time", 1, 2) * 60 + substr(d."End time", 4, 2))
           - (substr(d."Start time", 1, 2) * 60 + substr(d."Start time", 4, 2)) AS Minutes
FROM "Planner dates" AS d
CROSS JOIN "Planner root" AS r ON r.PlannerID = d.PlannerLink;

-- The week and the month of each occurrence. Week: weeks start on Sunday
-- and week 1 holds 1 January, so a year has 53 or 54 of them, and a week
-- belongs to the year of its dates: "Week first" and "Week last" are the
-- week's days within that year.
CREATE VIEW "Schedule weeks Q" AS
SELECT o.*,
       CAST(substr(o."Planner date", 1, 4) AS INTEGER) AS Year,
       (CAST(strftime('%j', o."Planner date") AS INTEGER) - 1
        + CAST(strftime('%w', o."Planner date", 'start of year') AS INTEGER)) / 7 + 1 AS Week,
       max(date(o."Planner date", '-' || strftime('%w', o."Planner date") || ' days'),
           date(o."Planner date", 'start of year')) AS "Week first",
       min(date(o."Planner date", '+' || (6 - strftime('%w', o."Planner date")) || ' days'),
           date(o."Planner date", 'start of year', '+1 year', '-1 day')) AS "Week last"
FROM "Schedule occurrences Q" AS o;

CREATE VIEW "Schedule months Q" AS
SELECT o.*,
       CAST(substr(o."Planner date", 1, 4) AS INTEGER) AS Year,
       CAST(substr(o."Planner date", 6, 2) AS INTEGER) AS Month,
       date(o."Planner date", 'start of month') AS "Month first",
       date(o."Planner date", 'start of month', '+1 month', '-1 day') AS "Month last"
FROM "Schedule occurrences Q" AS o;

-- The totals below have one row per user and day, week or month: the row of
-- the period's first occurrence (its earliest date, and of that date the
-- first stored), with the period's figures worked out beside it. Built that
-- way rather than grouped, a read for one period walks that period's dates
-- on the date index and not every occurrence of the database. Totals of
-- time are written as hours and minutes, "2:30", and run past 24 hours,
-- "37:30". Last is the latest start and LastEnd the latest end among the
-- occurrences that start then: both come from the largest start-and-end
-- text, since the fixed-width times sort as their texts.
CREATE VIEW "Schedule day totals Q" AS
SELECT o.UserLink,
       o."Planner date",
       (SELECT count(*) FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date") AS "Event count",
       (SELECT min(s."Start time") FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date") AS First,
       (SELECT max(s."Start time") FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date") AS Last,
       (SELECT substr(max(s."Start time" || s."End time"), 9) FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date") AS LastEnd,
       (SELECT CASE WHEN sum(s.Minutes) < 0 THEN '-' ELSE '' END
                   || (abs(sum(s.Minutes)) / 60) || ':'
                   || substr('0' || (abs(sum(s.Minutes)) % 60), -2)
        FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date")
           AS "Duration format"
FROM "Schedule occurrences Q" AS o
WHERE o.PlannerElementID =
      (SELECT min(s.PlannerElementID) FROM "Schedule occurrences Q" AS s
       WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date");

CREATE VIEW "Schedule week total Q" AS
SELECT o.UserLink,
       o.Year,
       o.Week,
       o."Planner date",
       (SELECT count(*) FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink
          AND s."Planner date" BETWEEN o."Week first" AND o."Week last") AS "Event count",
       (SELECT CASE WHEN sum(s.Minutes) < 0 THEN '-' ELSE '' END
                   || (abs(sum(s.Minutes)) / 60) || ':'
                   || substr('0' || (abs(sum(s.Minutes)) % 60), -2)
        FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink
          AND s."Planner date" BETWEEN o."Week first" AND o."Week last") AS "Duration format"
FROM "Schedule weeks Q" AS o
WHERE o."Planner date" =
      (SELECT s."Planner date" FROM "Schedule occurrences Q" AS s
       WHERE s.UserLink = o.UserLink
         AND s."Planner date" BETWEEN o."Week first" AND o."Week last"
       ORDER BY s."Planner date" LIMIT 1)
  AND o.PlannerElementID =
      (SELECT min(s.PlannerElementID) FROM "Schedule occurrences Q" AS s
       WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date");

CREATE VIEW "Schedule month total Q" AS
SELECT o.UserLink,
       o.Year,
       o.Month,
       o."Planner date",
       (SELECT count(*) FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink
          AND s."Planner date" BETWEEN o."Month first" AND o."Month last") AS "Event count",
       (SELECT CASE WHEN sum(s.Minutes) < 0 THEN '-' ELSE '' END
                   || (abs(sum(s.Minutes)) / 60) || ':'
                   || substr('0' || (abs(sum(s.Minutes)) % 60), -2)
        FROM "Schedule occurrences Q" AS s
        WHERE s.UserLink = o.UserLink
          AND s."Planner date" BETWEEN o."Month first" AND o."Month last") AS "Duration format"
FROM "Schedule months Q" AS o
WHERE o."Planner date" =
      (SELECT s."Planner date" FROM "Schedule occurrences Q" AS s
       WHERE s.UserLink = o.UserLink
         AND s."Planner date" BETWEEN o."Month first" AND o."Month last"
       ORDER BY s."Planner date" LIMIT 1)
  AND o.PlannerElementID =
      (SELECT min(s.PlannerElementID) FROM "Schedule occurrences Q" AS s
       WHERE s.UserLink = o.UserLink AND s."Planner date" = o."Planner date");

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

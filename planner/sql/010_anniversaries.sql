-- Anniversaries: one root per series and one stored record per occurrence,
-- dates only. The same spelling rules as the planner's tables: a date is
-- 'YYYY-MM-DD' text, so that text order is date order.

CREATE TABLE Anniversaries (
    AnniversaryID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL,
    Description TEXT,
    -- 0 day, 1 week, 2 month, 3 year
    Repeatflag INTEGER NOT NULL DEFAULT 0
        CHECK (typeof(Repeatflag) = 'integer' AND Repeatflag BETWEEN 0 AND 3),
    -- NULL reads as 0: the notice falls on the day itself.
    "Alarm lead value" NUMERIC
        CHECK ("Alarm lead value" IS NULL
               OR typeof("Alarm lead value") IN ('integer', 'real')),
    "Alarm lead unit" TEXT
        CHECK ("Alarm lead unit" IS NULL OR "Alarm lead unit" IN ('d', 'ww', 'm'))
);

CREATE INDEX "Anniversaries by user" ON Anniversaries (UserLink);

CREATE TABLE "Anniversary dates" (
    AnniversaryDatesID INTEGER PRIMARY KEY AUTOINCREMENT,
    AnniversaryLink INTEGER NOT NULL
        REFERENCES Anniversaries (AnniversaryID) ON DELETE CASCADE,
    "Anniversary date" TEXT NOT NULL
        CHECK (date("Anniversary date", '+0 days') IS "Anniversary date")
);

-- One series in date order: first and last date, the trim, the next date.
CREATE INDEX "Anniversary dates by series"
    ON "Anniversary dates" (AnniversaryLink, "Anniversary date");

-- One row per occurrence with its root. Notice date: the date moved back by
-- the lead, month leads clamping to the end of the month; a lead of 0 or
-- NULL is the day itself. Whole day and week leads are the engine's own
-- date arithmetic, which gives the same day at a fraction of the cost.
CREATE VIEW "Anniversary Q" AS
SELECT a.AnniversaryID,
       a.UserLink,
       a.Description,
       a.Repeatflag,
       a."Alarm lead value",
       a."Alarm lead unit",
       d.AnniversaryDatesID,
       d.AnniversaryLink,
       d."Anniversary date",
       CASE WHEN coalesce(a."Alarm lead value", 0) = 0 THEN d."Anniversary date"
            WHEN coalesce(a."Alarm lead unit", 'd') IN ('d', 'ww')
                 AND a."Alarm lead value" = CAST(a."Alarm lead value" AS INTEGER)
            THEN date(d."Anniversary date",
                      printf('%+d days', -a."Alarm lead value"
                                         * (CASE a."Alarm lead unit" WHEN 'ww' THEN 7 ELSE 1 END)))
            ELSE vb_dateadd(coalesce(a."Alarm lead unit", 'd'), -a."Alarm lead value",
                            d."Anniversary date")
       END AS "Notice date",
       CAST(substr(d."Anniversary date", 6, 2) AS INTEGER) AS AMonth,
       CAST(substr(d."Anniversary date", 1, 4) AS INTEGER) AS AYear
FROM "Anniversary dates" AS d
JOIN Anniversaries AS a ON a.AnniversaryID = d.AnniversaryLink;

-- A row only for a series that has at least one occurrence.
CREATE VIEW "Anniversary first last Q" AS
SELECT a.AnniversaryID,
       (SELECT min(d."Anniversary date") FROM "Anniversary dates" AS d
        WHERE d.AnniversaryLink = a.AnniversaryID) AS First,
       (SELECT max(d."Anniversary date") FROM "Anniversary dates" AS d
        WHERE d.AnniversaryLink = a.AnniversaryID) AS Last
FROM Anniversaries AS a
WHERE EXISTS (SELECT 1 FROM "Anniversary dates" AS d WHERE d.AnniversaryLink = a.AnniversaryID);

-- Each series' next occurrence, today or later, with the flag up from the
-- day its notice starts to the day itself. Built on the roots, so that one
-- user's check costs one index step per series of that user.
CREATE VIEW "First anniversary date Q" AS
SELECT a.UserLink,
       CASE WHEN (CASE WHEN coalesce(a."Alarm lead value", 0) = 0 THEN d."Anniversary date"
                       WHEN coalesce(a."Alarm lead unit", 'd') IN ('d', 'ww')
                            AND a."Alarm lead value" = CAST(a."Alarm lead value" AS INTEGER)
                       THEN date(d."Anniversary date",
                                 printf('%+d days',
                                        -a."Alarm lead value"
                                        * (CASE a."Alarm lead unit" WHEN 'ww' THEN 7 ELSE 1 END)))
                       ELSE vb_dateadd(coalesce(a."Alarm lead unit", 'd'),
                                       -a."Alarm lead value", d."Anniversary date")
                  END) <= today()
            THEN 1 ELSE 0
       END AS "Display date flag",
       a.Description,
       d."Anniversary date" AS "Display date",
       a.AnniversaryID,
       d.AnniversaryDatesID
FROM Anniversaries AS a
JOIN "Anniversary dates" AS d
  ON d.AnniversaryDatesID = (SELECT n.AnniversaryDatesID FROM "Anniversary dates" AS n
                             WHERE n.AnniversaryLink = a.AnniversaryID
                               AND n."Anniversary date" >= today()
                             ORDER BY n."Anniversary date", n.AnniversaryDatesID
                             LIMIT 1);

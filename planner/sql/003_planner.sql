-- Events: one root per event and one stored record per occurrence of its
-- series. Dates are 'YYYY-MM-DD' and times 'HH:MM:SS' text, so that text
-- comparison is date order; the checks keep any other spelling out, since a
-- single '02/03/2004' would silently drop out of every day's query.

CREATE TABLE "Planner root" (
    PlannerID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserLink INTEGER NOT NULL,
    -- 0 = the event has no task; the event editor writes it only for an
    -- event made from a task.
    TaskLink INTEGER NOT NULL DEFAULT 0,
    "Planner text" TEXT,
    -- 0 day, 1 week, 2 month, 3 year
    Repeatflag INTEGER NOT NULL DEFAULT 0
        CHECK (typeof(Repeatflag) = 'integer' AND Repeatflag BETWEEN 0 AND 3),
    -- NULL reads as 0. The numeric affinity turns a numeric text into a
    -- number; any other text is refused rather than kept as a lead of text.
    "Alarm lead value" NUMERIC
        CHECK ("Alarm lead value" IS NULL
               OR typeof("Alarm lead value") IN ('integer', 'real')),
    "Alarm lead unit" TEXT
        CHECK ("Alarm lead unit" IS NULL OR "Alarm lead unit" IN ('n', 'h', 'd', 'ww', 'm'))
);

CREATE INDEX "Planner root by user" ON "Planner root" (UserLink);
CREATE INDEX "Planner root by task" ON "Planner root" (TaskLink);

CREATE TABLE "Planner dates" (
    PlannerElementID INTEGER PRIMARY KEY AUTOINCREMENT,
    PlannerLink INTEGER NOT NULL
        REFERENCES "Planner root" (PlannerID) ON DELETE CASCADE,
    "Planner date" TEXT NOT NULL CHECK (date("Planner date", '+0 days') IS "Planner date"),
    "Start time" TEXT NOT NULL CHECK (time("Start time") IS "Start time"),
    "End time" TEXT NOT NULL CHECK (time("End time") IS "End time"),
    -- Rows of the 5-minute day grid: 0 to 287, and 288 for 23:59.
    "Start row" INTEGER NOT NULL
        CHECK (typeof("Start row") = 'integer' AND "Start row" BETWEEN 0 AND 288),
    "End row" INTEGER NOT NULL
        CHECK (typeof("End row") = 'integer' AND "End row" BETWEEN 0 AND 288)
);

-- A day's occurrences are found by date first, so loading a day costs the
-- occurrences of that day and not those of the whole database.
CREATE INDEX "Planner dates by date" ON "Planner dates" ("Planner date", PlannerLink);
-- One series: the cascading delete, first and last date, the trim and the
-- reminder check walk an event's dates in order.
CREATE INDEX "Planner dates by event" ON "Planner dates" (PlannerLink, "Planner date");

-- One row per occurrence with its root, its task and the computed columns.
-- Notice date: the start moved back by the lead; a lead of 0 or NULL is the
-- start itself, and a unit that was never written counts as minutes, as the
-- event editor shows it. Month leads clamp to the end of the month.
CREATE VIEW "Planner Q" AS
SELECT r.PlannerID,
       r.UserLink,
       r.TaskLink,
       r."Planner text",
       r.Repeatflag,
       r."Alarm lead value",
       r."Alarm lead unit",
       d.PlannerElementID,
       d.PlannerLink,
       d."Planner date",
       d."Start time",
       d."End time",
       d."Start row",
       d."End row",
       t.Description,
       CASE WHEN r.TaskLink <> 0 THEN t.Description ELSE r."Planner text" END AS PanelText,
       CASE WHEN d."End time" < d."Start time" THEN '-' ELSE '' END
           || (abs((substr(d."End time", 1, 2) * 60 + substr(d."End time", 4, 2))
                   - (substr(d."Start time", 1, 2) * 60 + substr(d."Start time", 4, 2))) / 60)
           || ':'
           || substr('0' || (abs((substr(d."End time", 1, 2) * 60 + substr(d."End time", 4, 2))
                                 - (substr(d."Start time", 1, 2) * 60
                                    + substr(d."Start time", 4, 2))) % 60), -2)
           AS Duration,
       CASE WHEN coalesce(r."Alarm lead value", 0) = 0
            THEN d."Planner date" || ' ' || d."Start time"
            ELSE vb_dateadd(coalesce(r."Alarm lead unit", 'n'), -r."Alarm lead value",
                            d."Planner date" || ' ' || d."Start time")
       END AS "Notice date",
       d."Planner date" || ' 00:00:00' AS "Lead date"
FROM "Planner dates" AS d
JOIN "Planner root" AS r ON r.PlannerID = d.PlannerLink
LEFT JOIN Tasks AS t ON r.TaskLink <> 0 AND t.TaskID = r.TaskLink;

-- A row only for an event that has at least one occurrence. Built on the
-- roots so that a query for one event reads that event's index entries only.
CREATE VIEW "Event first last Q" AS
SELECT r.PlannerID,
       (SELECT min(d."Planner date") FROM "Planner dates" AS d
        WHERE d.PlannerLink = r.PlannerID) AS First,
       (SELECT max(d."Planner date") FROM "Planner dates" AS d
        WHERE d.PlannerLink = r.PlannerID) AS Last
FROM "Planner root" AS r
WHERE EXISTS (SELECT 1 FROM "Planner dates" AS d WHERE d.PlannerLink = r.PlannerID);

-- One row per reminder that is due now: its notice date has come and the
-- occurrence has not ended yet (once an occurrence is over its reminder has
-- nothing left to announce, however early its lead). The first two
-- conditions only narrow the search to the occurrences that can qualify, on
-- the event's index: none before today, none starting later than the lead
-- reaches from now (with room for the three days a month lead loses to the
-- end of a short month). The exact test is the last two.
CREATE VIEW "Event notice Q" AS
SELECT q.UserLink AS UserID,
       q.PlannerID,
       q.PlannerElementID,
       q."Planner date",
       q."Start time",
       q."End time",
       q.PanelText,
       q."Notice date"
FROM "Planner Q" AS q
WHERE q."Planner date" >= date(now())
  AND q."Planner date" <= date(CASE WHEN coalesce(q."Alarm lead value", 0) = 0 THEN now()
                                    ELSE vb_dateadd(coalesce(q."Alarm lead unit", 'n'),
                                                    q."Alarm lead value", now())
                               END, '+5 days')
  AND q."Notice date" <= now()
  AND q."Planner date" || ' ' || q."End time" >= now();

#pragma once

#include <QDateTime>

#include <memory>

namespace zarno {

// The one source of "now" for the programs, their timers and their SQL views.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds since the system started, never negative.
    virtual qint64 uptimeMs() const = 0;

    QDate today() const { return now().date(); }

    static Clock& instance();
    // Installs another clock (tests); returns the one it replaces.
    static std::shared_ptr<Clock> setInstance(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override;
};

class MockClock : public Clock {
public:
    explicit MockClock(QDateTime now = QDateTime(QDate(2004, 1, 31), QTime(8, 0)),
                       qint64 uptimeMs = 0)
        : m_now(std::move(now)), m_uptimeMs(uptimeMs)
    {
    }
    QDateTime now() const override { return m_now; }
    qint64 uptimeMs() const override { return m_uptimeMs; }
    void setNow(const QDateTime& now) { m_now = now; }
    void setUptimeMs(qint64 ms) { m_uptimeMs = ms; }
    void advanceSecs(qint64 secs)
    {
        m_now = m_now.addSecs(secs);
        m_uptimeMs += secs * 1000;
    }

private:
    QDateTime m_now;
    qint64 m_uptimeMs;
};

// Installs a mock clock for the lifetime of the guard.
class ScopedMockClock {
public:
    explicit ScopedMockClock(QDateTime now = QDateTime(QDate(2004, 1, 31), QTime(8, 0)))
        : m_clock(std::make_shared<MockClock>(std::move(now))),
          m_previous(Clock::setInstance(m_clock))
    {
    }
    ~ScopedMockClock() { Clock::setInstance(m_previous); }
    MockClock& operator*() const { return *m_clock; }
    MockClock* operator->() const { return m_clock.get(); }

private:
    std::shared_ptr<MockClock> m_clock;
    std::shared_ptr<Clock> m_previous;
};

} // namespace zarno

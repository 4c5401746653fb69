#include "platform/Clock.h"

#include <ctime>

namespace zarno {

namespace {
std::shared_ptr<Clock>& current()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

Clock& Clock::instance()
{
    return *current();
}

std::shared_ptr<Clock> Clock::setInstance(std::shared_ptr<Clock> clock)
{
    auto previous = current();
    current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
    return previous;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::uptimeMs() const
{
    // The boot-time clock keeps counting through suspend, as the system's
    // own "time since start" does.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return 0;
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace zarno

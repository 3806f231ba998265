/*
 * Reads the system clocks and does calendar arithmetic on LocalTime values. MonotonicMs and
 * CurrentLocalTime each take one clock reading, while AddMilliseconds reads no clock and depends
 * only on its arguments.
 */
#include "platform/system/LocalClock.h"

#include <chrono>
#include <ctime>

namespace quillo::platform {

std::uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before multiplying, and the nanoseconds are cut, not rounded: 5 s and 250999999 ns
    // give 5250.
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
}

LocalTime CurrentLocalTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    LocalTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

LocalTime AddMilliseconds(const LocalTime& start, std::int64_t ms) {
    using namespace std::chrono;
    const sys_days day = year{start.year} / start.month / start.day;
    const milliseconds within = hours{start.hour} + minutes{start.minute} + seconds{start.second} +
                                milliseconds{start.millisecond};
    const sys_time<milliseconds> moment = day + within + milliseconds{ms};
    // floor goes to the earlier midnight even before 1970, so the time of day is never negative.
    // 2024-12-31 23:59:59.500 plus 1000 ms gives 2025-01-01 00:00:00.500.
    const sys_days newDay = floor<days>(moment);
    const year_month_day ymd{newDay};
    const hh_mm_ss<milliseconds> clock{moment - newDay};
    LocalTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(clock.hours().count());
    t.minute = static_cast<int>(clock.minutes().count());
    t.second = static_cast<int>(clock.seconds().count());
    t.millisecond = static_cast<int>(clock.subseconds().count());
    return t;
}

}  // namespace quillo::platform

/*
 * Reads guide times from text and writes them as the clock time the guide shows. IsoReader splits
 * the text into fields, isValid checks them, and fromCalendar works out the instant; it relies on
 * that check, so the order matters. Text that fails the reading or the check is tried as a count
 * of seconds instead. Instants are microseconds since 1970 throughout.
 */
#include "core/guide/guide_time.h"

#include "core/json/json_text_form.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <chrono>
#include <string>

namespace kevora {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
// The range of instants a calendar date can name, about 273,000 years either side of 1970.
constexpr std::int64_t largestEpochSeconds = 8'640'000'000'000;

// The fields as written, with midnight for a time of day left out. offsetSeconds is positive east
// of UTC; none means the text named no zone and is a local time.
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
    std::optional<int> offsetSeconds;
};

// Reads ISO 8601 text from left to right; every read either consumes what it expects or fails.
class IsoReader {
public:
    // Keeps only a view, so the text must outlive the reader.
    explicit IsoReader(std::string_view text)
        : m_text(text) {}

    // Each smaller unit is looked for only after the larger one, so "T20" and "T20:15" are both
    // read. A zone needs a time of day before it: "2024-03-01Z" is refused by the check for
    // leftover text.
    std::optional<CalendarTime> read() {
        CalendarTime time;
        if (!number(4, time.year) || !literal('-') || !number(2, time.month) || !literal('-') ||
            !number(2, time.day))
            return std::nullopt;
        if (literal('T')) {
            if (!number(2, time.hour))
                return std::nullopt;
            if (literal(':')) {
                if (!number(2, time.minute))
                    return std::nullopt;
                if (literal(':')) {
                    if (!number(2, time.second))
                        return std::nullopt;
                    // fraction() runs only once a decimal sign has been consumed, and a sign
                    // without digits refuses the text.
                    if ((literal('.') || literal(',')) && !fraction(time.microsecond))
                        return std::nullopt;
                }
            }
            if (!zone(time.offsetSeconds))
                return std::nullopt;
        }
        if (!m_text.empty())
            return std::nullopt;
        return time;
    }

private:
    bool literal(char c) {
        if (m_text.empty() || m_text.front() != c)
            return false;
        m_text.remove_prefix(1);
        return true;
    }

    // Takes exactly this many digits and no sign, so the fields are never negative. On failure
    // neither the text nor `out` is changed.
    bool number(std::size_t digits, int& out) {
        if (m_text.size() < digits)
            return false;
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = m_text[i];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        m_text.remove_prefix(digits);
        out = value;
        return true;
    }

    // Digits after the decimal sign; those beyond microseconds are dropped.
    bool fraction(int& microsecond) {
        std::size_t count = 0;
        int value = 0;
        while (count < m_text.size() && m_text[count] >= '0' && m_text[count] <= '9') {
            if (count < 6)
                value = value * 10 + (m_text[count] - '0');
            ++count;
        }
        if (count == 0)
            return false;
        // Scales a short fraction up to microseconds: ".5" gives 5, then 500000.
        for (std::size_t i = count; i < 6; ++i)
            value *= 10;
        m_text.remove_prefix(count);
        microsecond = value;
        return true;
    }

    bool zone(std::optional<int>& offsetSeconds) {
        if (m_text.empty())
            return true;
        // The blank is optional, so the result is ignored. It matters for "2024-03-01 20:15:00
        // +01:00", where readGuideTime replaces only the first blank.
        literal(' ');
        if (literal('Z') || literal('z')) {
            offsetSeconds = 0;
            return true;
        }
        const bool east = literal('+');
        if (!east && !literal('-'))
            return false;
        int hours = 0;
        int minutes = 0;
        if (!number(2, hours))
            return false;
        if (!m_text.empty()) {
            literal(':');
            if (!number(2, minutes))
                return false;
        }
        if (hours > 23 || minutes > 59)
            return false;
        // "+05:30" gives 19800 and "-05:30" gives -19800.
        const int seconds = hours * 3600 + minutes * 60;
        offsetSeconds = east ? seconds : -seconds;
        return true;
    }

    std::string_view m_text;
};

bool isValid(const CalendarTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{unsigned(time.month)},
                              day{unsigned(time.day)}};
    // ok() refuses days the month does not have, such as 30 February. Upper limits are enough for
    // the rest, as no field can be negative.
    if (!date.ok() || time.minute > 59 || time.second > 59)
        return false;
    // 24:00 is the end of the day, the same instant as 00:00 of the next.
    return time.hour < 24 ||
           (time.hour == 24 && time.minute == 0 && time.second == 0 && time.microsecond == 0);
}

std::optional<GuideTime> fromCalendar(const CalendarTime& time) {
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{unsigned(time.month)},
                              day{unsigned(time.day)}};
    const std::int64_t secondsOfDay = time.hour * 3600 + time.minute * 60 + time.second;
    if (time.offsetSeconds) {
        const std::int64_t days = sys_days(date).time_since_epoch().count();
        // Clocks east of UTC are ahead, so the offset is subtracted: 1970-01-01T01:00:00+01:00 is
        // 3600 - 3600 = 0. An hour of 24 needs no special case here, as it adds a full day of
        // seconds.
        const std::int64_t seconds = days * 86400 + secondsOfDay - *time.offsetSeconds;
        return GuideTime{seconds * microsPerSecond + time.microsecond, true};
    }
    // QTime takes no hour 24, so it becomes hour 0 of the next day: 2024-02-29T24:00 is 1 March,
    // 00:00.
    const QDate localDate = QDate(time.year, time.month, time.day).addDays(time.hour / 24);
    const QDateTime local(localDate, QTime(time.hour % 24, time.minute, time.second),
                          Qt::LocalTime);
    // QDate has no year 0, which the chrono check lets through; such a local date ends here.
    if (!local.isValid())
        return std::nullopt;
    // The QDateTime was built from whole seconds, so the fraction is added afterwards and keeps
    // its microseconds.
    return GuideTime{local.toMSecsSinceEpoch() * 1000 + time.microsecond, false};
}

} // namespace

std::optional<GuideTime> readGuideTime(std::string_view text) {
    std::string iso(text);
    if (const std::size_t blank = iso.find(' '); blank != std::string::npos)
        iso[blank] = 'T';
    if (const std::optional<CalendarTime> time = IsoReader(iso).read(); time && isValid(*time))
        return fromCalendar(*time);
    // Gets the text as sent, not the copy with "T". "20240301" has no "-" after the year, so it
    // ends up here as a count of seconds.
    return readGuideTimestamp(text);
}

std::optional<GuideTime> readGuideTimestamp(std::string_view text) {
    const std::optional<std::int64_t> seconds = parseDecimalInteger(text);
    // The limit also keeps the multiplication below in range: 8.64e12 seconds are 8.64e18
    // microseconds, under the 64-bit maximum of about 9.22e18.
    if (!seconds || *seconds > largestEpochSeconds || *seconds < -largestEpochSeconds)
        return std::nullopt;
    return GuideTime{*seconds * microsPerSecond, false};
}

QString guideClockText(const std::optional<GuideTime>& time) {
    if (!time)
        return {};
    const QDateTime local = time->toDateTime().toLocalTime();
    // Only instants hundreds of thousands of years away fall outside what QDateTime can show.
    if (!local.isValid())
        return {};
    // Pads with a zero on the left, so 7 becomes "07".
    const auto twoDigits = [](int value) {
        return QString::number(value).rightJustified(2, u'0');
    };
    return twoDigits(local.time().hour()) + u':' + twoDigits(local.time().minute());
}

} // namespace kevora

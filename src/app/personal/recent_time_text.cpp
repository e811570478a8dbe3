#include "app/personal/recent_time_text.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace kevora {

QString recentTimeText(std::int64_t at) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime);
    // Beyond the range of dates the calendar can hold.
    if (!local.isValid())
        return {};
    const QDate date = local.date();
    const QTime time = local.time();
    return u"%1/%2  %3:%4"_s.arg(date.day())
        .arg(date.month())
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'));
}

} // namespace kevora

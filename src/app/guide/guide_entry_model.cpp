/*
 * Answers a view's role queries from the stored guide entries, as text or as the on-air flag. The
 * flag is worked out from the clock at each query, so two queries for one row can differ.
 */
#include "app/guide/guide_entry_model.h"

#include "core/guide/guide_time.h"

#include <chrono>

namespace kevora {
namespace {

std::int64_t systemNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The system clock's tick differs between standard libraries, so the count is converted to the
    // microseconds that Clock promises.
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

QString text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

GuideEntryModel::GuideEntryModel(QObject* parent)
    : VectorListModel(parent)
    , m_clock(systemNow) {}

void GuideEntryModel::setClock(Clock clock) {
    // Calling an empty std::function throws, so an empty clock brings the system clock back and
    // m_clock stays callable.
    m_clock = clock ? std::move(clock) : Clock(systemNow);
}

QVariant GuideEntryModel::rowData(int row, int role) const {
    const EpgEntry& entry = rowAt(row);
    switch (role) {
    case TitleRole:
        return text(entry.title);
    case DescriptionRole:
        return text(entry.description);
    case StartTextRole:
        return guideClockText(entry.start);
    case EndTextRole:
        return guideClockText(entry.end);
    case OnAirRole:
        return entry.isNowAt(m_clock());
    default:
        return {};
    }
}

QHash<int, QByteArray> GuideEntryModel::roleNames() const {
    return {{TitleRole, "title"},
            {DescriptionRole, "description"},
            {StartTextRole, "startText"},
            {EndTextRole, "endText"},
            {OnAirRole, "onAir"}};
}

} // namespace kevora

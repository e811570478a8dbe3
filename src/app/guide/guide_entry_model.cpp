#include "app/guide/guide_entry_model.h"

#include "core/guide/guide_time.h"

#include <chrono>

namespace kevora {
namespace {

std::int64_t systemNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

QString text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

GuideEntryModel::GuideEntryModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_clock(systemNow) {}

void GuideEntryModel::setEntries(std::vector<EpgEntry> entries) {
    const int before = rowCount();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

void GuideEntryModel::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(systemNow);
}

int GuideEntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant GuideEntryModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EpgEntry& entry = m_entries[std::size_t(index.row())];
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

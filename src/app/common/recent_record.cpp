/*
 * Awaits the history write for a started item, so that its failure reaches whoever awaits this
 * task.
 */
#include "app/common/recent_record.h"

#include "core/personal/recent_history.h"

namespace kevora {

QCoro::Task<> recordStarted(const StreamItem& item, const QString& url) {
    std::optional<QString> icon;
    if (item.icon)
        icon = QString::fromStdString(*item.icon);
    co_await RecentHistory::add(QString::fromStdString(item.name), url, std::move(icon));
}

} // namespace kevora

/*
 * Remembers playback places as a newest-first list of JSON texts, one per account and item. leave
 * judges the place before queueing, then leaveNow reads, edits and rewrites the list on the store
 * worker; position reads the list through all and searches it. Both calls must be given keys built
 * the same way, since entries are matched by comparing these strings. isResumable guards both
 * ends: before work is queued and when stored entries are parsed.
 */
#include "core/personal/resume_positions.h"

#include "core/json/json_writer.h"
#include "core/personal/stored_json_reader.h"
#include "core/store/preference_store.h"
#include "core/store/store_worker.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

const QString listKey = u"resume_v1"_s;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString toJson(const ResumeEntry& entry) {
    JsonWriter writer;
    writer.beginObject()
        .key(u"account")
        .string(entry.account)
        .key(u"item")
        .string(entry.item)
        .key(u"seconds")
        .number(entry.seconds)
        .key(u"at")
        .number(entry.at)
        .endObject();
    return QString::fromUtf8(writer.text());
}

std::optional<ResumeEntry> fromJson(const QString& text) {
    try {
        const QByteArray utf8 = text.toUtf8();
        const StoredJsonReader reader(utf8, "resume entry");
        ResumeEntry entry{.account = fromUtf8(reader.text("account")),
                          .item = fromUtf8(reader.text("item")),
                          .seconds = reader.integer("seconds"),
                          .at = reader.optionalInteger("at").value_or(0)};
        // Valid JSON can still hold an unusable place, such as item "live:5" or seconds -1; it is
        // skipped like a damaged one.
        if (!ResumePositions::isResumable(entry.item) || entry.seconds < 0)
            return std::nullopt;
        return entry;
    } catch (const std::exception&) {
        // One damaged entry costs that place only, never the others.
        return std::nullopt;
    }
}

} // namespace

// Hashes a fixed prefix, the base address, a line break and the user name, and keeps 32 of the 64
// hex digits, that is 128 bits. The line break keeps "ab" plus "c" apart from "a" plus "bc".
// Changing these bytes or the length would leave stored entries unmatched.
QString ResumePositions::accountKey(const XtreamAccount& account) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("kevora resume\n");
    hash.addData(account.base().toUtf8());
    hash.addData("\n");
    hash.addData(account.username().toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(32));
}

QString ResumePositions::itemKey(QStringView type, std::int64_t id) {
    if (type == u"movie" || type == u"episode")
        return type.toString() + u':' + QString::number(id);
    return {};
}

QString ResumePositions::episodeKey(QStringView id) {
    QString key = u"episode:"_s;
    key += id;
    return isResumable(key) ? key : QString();
}

bool ResumePositions::isResumable(QStringView item) {
    for (const QStringView prefix : {QStringView(u"movie:"), QStringView(u"episode:")}) {
        if (!item.startsWith(prefix))
            continue;
        const QStringView id = item.sliced(prefix.size());
        // Only ASCII digits pass, where QChar::isDigit would take other scripts too. Eighteen
        // digits fit in a signed 64-bit integer, whose largest value has nineteen.
        return !id.isEmpty() && id.size() <= 18 &&
               std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    return false;
}

// For a film of 6000 seconds, 59 is too early, 754 is kept and 5700 counts as watched, since the
// bound 6000 * 0.95 = 5700 is excluded. A 60-second clip never qualifies, as its upper bound is
// 57. NaN or infinite input gives false.
bool ResumePositions::worthRemembering(double position, double duration) {
    return std::isfinite(position) && std::isfinite(duration) && duration > 0 &&
           position >= minimumSeconds && position < duration * watchedShare;
}

namespace {

std::vector<ResumeEntry> readAll(const PreferenceStore& store) {
    const std::optional<QStringList> stored = store.textListNow(listKey);
    std::vector<ResumeEntry> entries;
    if (!stored)
        return entries;
    entries.reserve(static_cast<std::size_t>(stored->size()));
    for (const QString& text : *stored)
        if (std::optional<ResumeEntry> entry = fromJson(text))
            entries.push_back(std::move(*entry));
    return entries;
}

/// Puts `left` first in place of any earlier place of its item, or only forgets that earlier
/// place when `remember` is false, and writes the list back; nothing is written when nothing
/// changes.
void leaveNow(const PreferenceStore& store, const ResumeEntry& left, bool remember) {
    std::vector<ResumeEntry> entries = readAll(store);
    const auto sameItem = [&](const ResumeEntry& entry) {
        return entry.account == left.account && entry.item == left.item;
    };
    const bool had = std::erase_if(entries, sameItem) > 0;
    // Returning here also leaves unreadable entries in the stored list; a rewrite below loses
    // them, as readAll skipped them.
    if (!remember && !had)
        return;
    if (remember) {
        entries.insert(entries.begin(), left);
        if (entries.size() > ResumePositions::maxEntries)
            entries.resize(ResumePositions::maxEntries);
    }
    if (entries.empty()) {
        store.removeNow(listKey);
        return;
    }
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const ResumeEntry& entry : entries)
        texts.append(toJson(entry));
    store.setTextListNow(listKey, texts);
}

} // namespace

QCoro::Task<std::vector<ResumeEntry>> ResumePositions::all() {
    return StoreWorker::run([store = PreferenceStore::shared()] { return readAll(store); });
}

QCoro::Task<std::optional<std::int64_t>> ResumePositions::position(QString account, QString item) {
    if (!isResumable(item))
        co_return std::nullopt;
    std::vector<ResumeEntry> entries;
    try {
        entries = co_await all();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    for (const ResumeEntry& entry : entries)
        if (entry.account == account && entry.item == item)
            co_return entry.seconds;
    co_return std::nullopt;
}

QCoro::Task<void> ResumePositions::leave(QString account, QString item, double position,
                                         double duration) {
    // This function is no coroutine, so the empty lambda supplies a finished task; it captures
    // nothing, so its temporary closure may go before the task does.
    if (!isResumable(item))
        return []() -> QCoro::Task<void> {
            co_return;
        }();
    const bool remember = worthRemembering(position, duration);
    // Position 754.8 is stored as 754. The cast runs only when remember is true, because
    // converting NaN or infinity to an integer is undefined. With remember false the entry serves
    // only to name what to forget.
    ResumeEntry left{.account = std::move(account),
                     .item = std::move(item),
                     .seconds = remember ? std::int64_t(std::floor(position)) : 0,
                     .at = QDateTime::currentMSecsSinceEpoch()};
    return StoreWorker::run([store = PreferenceStore::shared(), left = std::move(left), remember] {
        leaveNow(store, left, remember);
    });
}

} // namespace kevora

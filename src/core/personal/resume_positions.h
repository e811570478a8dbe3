#pragma once

#include "core/xtream/xtream_account.h"

#include <QCoroTask>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace kevora {

/// One remembered place: where an account's user left a movie or an episode.
struct ResumeEntry {
    QString account;        ///< ResumePositions::accountKey of the account
    QString item;           ///< "movie:<id>" or "episode:<id>"
    std::int64_t seconds{}; ///< from the start of the stream
    std::int64_t at{};      ///< when it was left, in milliseconds since the Unix epoch

    friend bool operator==(const ResumeEntry&, const ResumeEntry&) = default;
};

/// Where the user left movies and episodes, per account, newest first, at most 500, kept under
/// "resume_v1" in the preference store. Entries name items by type and id, never by URL, and
/// accounts by a one-way key, so the list holds nothing that signs in and stays plain.
class ResumePositions {
public:
    static constexpr std::size_t maxEntries = 500;
    /// Left earlier than this, nothing is remembered: the user only looked in.
    static constexpr double minimumSeconds = 60;
    /// Left this far through, the item counts as watched and starts from the beginning next time.
    static constexpr double watchedShare = 0.95;

    ResumePositions() = delete;

    /// The key an account's places are filed under: a hash of the server's address and the user
    /// name, which names neither.
    static QString accountKey(const XtreamAccount& account);
    /// The item key of a movie ("movie") or an episode ("episode") by its id; empty for anything
    /// else, which never resumes.
    static QString itemKey(QStringView type, std::int64_t id);
    /// The item key of an episode by the id the server gave it ("episode:501"); empty when that id
    /// is no decimal number, since such an episode cannot be named for resuming.
    static QString episodeKey(QStringView id);
    /// Whether `item` names something that can resume: a movie or an episode ("movie:17",
    /// "episode:100001"); never a live channel.
    static bool isResumable(QStringView item);
    /// Whether leaving at `position` seconds of `duration` is a place worth coming back to.
    static bool worthRemembering(double position, double duration);

    /// Where to start the item; none when nothing is remembered, and also when the list cannot be
    /// read, since a start from the beginning is always safe.
    static QCoro::Task<std::optional<std::int64_t>> position(QString account, QString item);

    /// Records that the item was left at `position` of `duration`: remembered as the newest entry
    /// when worth it, otherwise forgotten. Entries that cannot be read are dropped; a list that
    /// cannot be read at all fails the call and is not written.
    static QCoro::Task<void> leave(QString account, QString item, double position, double duration);

    /// Every entry, newest first; entries that cannot be read are left out.
    static QCoro::Task<std::vector<ResumeEntry>> all();
};

} // namespace kevora

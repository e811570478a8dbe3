/*
 * Turns the demo catalogue into the JSON texts of the player API, each built with a JsonWriter and
 * passed through withPhpEscapes() as the last step. Nothing is changed between calls: an answer
 * follows from the catalogue, the constructor's settings and the arguments, with the current time
 * passed in by the caller. Ids and picture URLs written in one answer are the ones the server
 * accepts back in later requests, so their forms have to stay in step. Numbers are sent partly as
 * JSON numbers and partly as strings, and the mix differs between fields and sections.
 */
#include "player_api_answers.h"

#include "artwork_path.h"
#include "core/json/json_writer.h"
#include "php_escapes.h"

#include <QStringList>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using kevora::JsonWriter;

namespace kevora::demo {
namespace {

// When the demo catalogue was "added" to the panel; real panels send it as a numeric string.
constexpr qint64 addedAt = 1735689600; // 2025-01-01
constexpr qint64 programmeSeconds = 30 * 60;
// Has to stay below 60, because the duration text fills in only the seconds after "00:00:".
constexpr int episodeSeconds = 20;

const QStringList programmeTitles = {
    u"Nachrichten am Morgen"_s, u"Le Journal"_s,         u"Wetter & Verkehr"_s,
    u"Καλημέρα Ελλάδα"_s,       u"Документальный час"_s, u"Café Olé"_s,
    u"Über Berge und Täler"_s,  u"Sport Extra"_s,        u"La Película de la Tarde"_s,
    u"Kinderstunde"_s,          u"Musique Live"_s,       u"Nattfilm"_s,
};
// Half as many as the titles and picked with the same sum, so a given title comes with the same
// description each time. Changing either count can break that pairing.
const QStringList programmeDescriptions = {
    u"Die wichtigsten Meldungen des Tages, kurz und klar."_s,
    u"Reportages et invités : l'actualité vue de près."_s,
    u"Un viaje por paisajes que casi nadie conoce."_s,
    u"Ζωντανή εκπομπή με μουσική και συζήτηση."_s,
    u"Рассказ о людях, которые меняют свой город."_s,
    u"Highlights, interviews and the week's best goals."_s,
};

// Pads but does not cut: 7 gives "07", and 120 stays "120".
QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

QString seasonEpisodeCode(int season, int episode) {
    return u'S' + twoDigits(season) + u'E' + twoDigits(episode);
}

// Encoding to UTF-8 first keeps the Greek and Cyrillic titles intact; the Base64 result is plain
// ASCII, so reading it as Latin-1 loses nothing.
QString base64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Takes tenths of a point and keeps the decimal even when it is zero: 78 gives "7.8" and 70 gives
// "7.0".
QString ratingText(int rating10) {
    return QString::number(rating10 / 10) + u'.' + QString::number(rating10 % 10);
}

/// An empty object, or `[]` where PHP panels write an empty array in its place.
JsonWriter& emptyObject(JsonWriter& json, bool asArray) {
    // Writes a value, so it has to follow a key. The writer is returned so that the caller can go
    // on closing what it opened.
    return asArray ? json.beginArray().endArray() : json.beginObject().endObject();
}

QString plotOf(const DemoItem& item) {
    return u"« "_s + item.name +
           u" » — eine Geschichte über Mut, Zufall und Freundschaft. Un récit sur le courage, "
           u"le hasard et l'amitié."_s;
}

} // namespace

PlayerApiAnswers::PlayerApiAnswers(const DemoCatalogue& catalogue, QString origin,
                                   bool emptyObjectsAsArrays, QTimeZone zone)
    : m_catalogue(catalogue)
    , m_origin(std::move(origin))
    , m_emptyObjectsAsArrays(emptyObjectsAsArrays)
    , m_zone(std::move(zone)) {}

// Uses the server's zone, not the machine's: 1735689600 reads "2025-01-01 02:00:00" at +02:00.
QString PlayerApiAnswers::wallClockText(qint64 secondsSinceEpoch) const {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, m_zone)
        .toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString PlayerApiAnswers::imageUrl(ArtworkKind kind, qint64 id) const {
    return m_origin + artworkPath({kind, id});
}

QByteArray PlayerApiAnswers::account(const QString& username, const QString& password, quint16 port,
                                     const QDateTime& now) const {
    JsonWriter json;
    json.beginObject().key(u"user_info").beginObject();
    json.key(u"username").string(username).key(u"password").string(password);
    json.key(u"message").string(u"Welcome to the Kevora demo");
    json.key(u"auth").number(std::int64_t(1)).key(u"status").string(u"Active");
    // Counted from the moment of the request, so the account is a year from expiry at each
    // sign-in.
    json.key(u"exp_date").string(QString::number(now.addYears(1).toSecsSinceEpoch()));
    json.key(u"is_trial").string(u"0").key(u"active_cons").string(u"0");
    json.key(u"created_at").string(QString::number(addedAt));
    json.key(u"max_connections").string(u"1");
    json.key(u"allowed_output_formats").beginArray().string(u"m3u8").string(u"ts").endArray();
    json.endObject();
    json.key(u"server_info").beginObject();
    json.key(u"url").string(u"127.0.0.1").key(u"port").string(QString::number(port));
    json.key(u"https_port").string(u"").key(u"server_protocol").string(u"http");
    json.key(u"rtmp_port").string(u"");
    json.key(u"timezone").string(QString::fromUtf8(m_zone.id()));
    // This and the next text describe the same instant, once as UTC seconds and once in the
    // server's zone, so a client can work out the server's offset from the pair.
    json.key(u"timestamp_now").number(std::int64_t(now.toSecsSinceEpoch()));
    json.key(u"time_now").string(wallClockText(now.toSecsSinceEpoch()));
    json.key(u"process").boolean(true);
    json.endObject().endObject();
    return withPhpEscapes(json.text());
}

QByteArray PlayerApiAnswers::categories(DemoSection section) const {
    JsonWriter json;
    json.beginArray();
    for (const DemoCategory& category : m_catalogue.categories(section)) {
        json.beginObject().key(u"category_id").string(category.id);
        json.key(u"category_name")
            .string(category.name)
            .key(u"parent_id")
            .number(std::int64_t(0))
            .endObject();
    }
    json.endArray();
    return withPhpEscapes(json.text());
}

QByteArray PlayerApiAnswers::streams(DemoSection section,
                                     const std::optional<QString>& categoryId) const {
    const QList<DemoItem>& items = m_catalogue.items(section);
    JsonWriter json;
    json.beginArray();
    for (const DemoItem& item : items) {
        // A category that no item belongs to gives an empty array, not an error. Items keep their
        // own numbers, so a filtered list need not start at the first.
        if (categoryId && item.categoryId != *categoryId)
            continue;
        json.beginObject()
            .key(u"num")
            .number(std::int64_t(item.number))
            .key(u"name")
            .string(item.name);
        switch (section) {
        case DemoSection::live:
            json.key(u"stream_type")
                .string(u"live")
                .key(u"stream_id")
                .number(std::int64_t(item.id));
            json.key(u"stream_icon").string(imageUrl(ArtworkKind::logo, item.id));
            json.key(u"epg_channel_id").string(QString(u"demo."_s + QString::number(item.id)));
            // Adding the number spreads the dates by seconds, so a list sorted by date has an
            // order: item 5 gets 1735689605.
            json.key(u"added").string(QString::number(addedAt + item.number));
            json.key(u"category_id").string(item.categoryId).key(u"custom_sid").string(u"");
            json.key(u"tv_archive").number(std::int64_t(0)).key(u"direct_source").string(u"");
            json.key(u"tv_archive_duration").number(std::int64_t(0));
            break;
        case DemoSection::movies:
            json.key(u"stream_type")
                .string(u"movie")
                .key(u"stream_id")
                .number(std::int64_t(item.id));
            json.key(u"stream_icon").string(imageUrl(ArtworkKind::poster, item.id));
            json.key(u"rating").string(ratingText(item.rating10));
            // Tenths on a scale of ten, divided by 20, give a scale of five: 78 becomes 3.9. It is
            // a JSON number, while the rating before it is a string.
            json.key(u"rating_5based").number(item.rating10 / 20.0);
            json.key(u"added").string(QString::number(addedAt + item.number));
            json.key(u"category_id").string(item.categoryId);
            json.key(u"container_extension").string(item.extension);
            json.key(u"custom_sid").string(u"").key(u"direct_source").string(u"");
            break;
        case DemoSection::series:
            // Series carry a series_id in place of a stream_id, and this is the id that
            // seriesInfo() looks up.
            json.key(u"stream_type").null().key(u"series_id").number(std::int64_t(item.id));
            json.key(u"cover").string(imageUrl(ArtworkKind::cover, item.id));
            json.key(u"plot")
                .string(plotOf(item))
                .key(u"cast")
                .string(u"Zoë Brünner, Ånund Ødegård");
            json.key(u"director").string(u"Inès Ibáñez").key(u"genre").string(u"Drama");
            json.key(u"releaseDate").string(QString(QString::number(item.year) + u"-05-01"_s));
            json.key(u"last_modified").string(QString::number(addedAt + item.number));
            // Integer division drops the tenths, so 78 is sent as "7" here but as "7.8" for a
            // movie.
            json.key(u"rating").string(QString::number(item.rating10 / 10));
            json.key(u"rating_5based").number(item.rating10 / 20.0);
            json.key(u"backdrop_path").beginArray().endArray();
            json.key(u"youtube_trailer").string(u"").key(u"episode_run_time").string(u"45");
            json.key(u"category_id").string(item.categoryId);
            break;
        }
        json.endObject();
    }
    json.endArray();
    return withPhpEscapes(json.text());
}

QByteArray PlayerApiAnswers::seriesInfo(qint64 seriesId) const {
    JsonWriter json;
    json.beginObject();
    const DemoItem* series = m_catalogue.find(DemoSection::series, seriesId);
    // An unknown id still gets the three top-level keys, with nothing in them. Depending on the
    // option, info and episodes are then written as {} or [], while seasons is an array either
    // way.
    if (!series) {
        json.key(u"seasons").beginArray().endArray();
        emptyObject(json.key(u"info"), m_emptyObjectsAsArrays);
        emptyObject(json.key(u"episodes"), m_emptyObjectsAsArrays);
        json.endObject();
        return withPhpEscapes(json.text());
    }
    const QList<DemoEpisode> episodes = m_catalogue.episodes(*series);
    json.key(u"seasons").beginArray();
    // Covers seasons 1 and 2 only; a catalogue with more would need a higher bound. A series
    // without episodes lists no seasons.
    for (int season = 1; season <= 2 && !episodes.isEmpty(); ++season) {
        const auto count = std::count_if(episodes.begin(), episodes.end(),
                                         [&](const DemoEpisode& e) { return e.season == season; });
        json.beginObject()
            .key(u"air_date")
            .string(QString(QString::number(series->year) + u"-05-01"_s));
        // Series 7 gives season ids 71 and 72. They stay distinct between series as long as season
        // numbers have one digit.
        json.key(u"episode_count")
            .number(std::int64_t(count))
            .key(u"id")
            .number(std::int64_t(series->id * 10 + season));
        json.key(u"name")
            .string(QString(u"Season "_s + QString::number(season)))
            .key(u"overview")
            .string(u"");
        json.key(u"season_number").number(std::int64_t(season));
        json.key(u"cover").string(imageUrl(ArtworkKind::cover, series->id));
        json.key(u"cover_big").string(imageUrl(ArtworkKind::cover, series->id)).endObject();
    }
    json.endArray();

    json.key(u"info").beginObject().key(u"name").string(series->name);
    json.key(u"cover").string(imageUrl(ArtworkKind::cover, series->id));
    json.key(u"plot").string(plotOf(*series)).key(u"cast").string(u"Zoë Brünner, Ånund Ødegård");
    json.key(u"director").string(u"Inès Ibáñez").key(u"genre").string(u"Drama");
    json.key(u"releaseDate").string(QString(QString::number(series->year) + u"-05-01"_s));
    json.key(u"last_modified").string(QString::number(addedAt + series->number));
    json.key(u"rating").string(QString::number(series->rating10 / 10));
    json.key(u"rating_5based").number(series->rating10 / 20.0);
    json.key(u"backdrop_path").beginArray().endArray();
    json.key(u"youtube_trailer").string(u"").key(u"episode_run_time").string(u"45");
    json.key(u"category_id").string(series->categoryId).endObject();

    // The key is left waiting for its value, which both the empty case and the full one below must
    // write next.
    json.key(u"episodes");
    if (episodes.isEmpty()) {
        emptyObject(json, m_emptyObjectsAsArrays).endObject();
        return withPhpEscapes(json.text());
    }
    json.beginObject();
    // Zero means that no season's array is open yet, which works because real seasons start at 1.
    int openSeason = 0;
    for (const DemoEpisode& episode : episodes) {
        // Episodes are grouped under their season number as key. They must arrive ordered by
        // season, or the same key would be written twice in the object.
        if (episode.season != openSeason) {
            if (openSeason != 0)
                json.endArray();
            openSeason = episode.season;
            json.key(QString::number(openSeason)).beginArray();
        }
        json.beginObject().key(u"id").string(QString::number(episode.id));
        json.key(u"episode_num").number(std::int64_t(episode.number));
        json.key(u"title").string(QString(series->name + u" - "_s +
                                          seasonEpisodeCode(episode.season, episode.number) +
                                          u" - "_s + episode.title));
        json.key(u"container_extension").string(episode.extension);
        json.key(u"info").beginObject();
        json.key(u"movie_image").string(imageUrl(ArtworkKind::still, episode.id));
        json.key(u"plot").string(plotOf(*series)).key(u"releasedate").string(u"");
        // An episode's rating is a JSON number with its tenths, such as 7.8, unlike the series
        // rating above, which is a string of whole points.
        json.key(u"rating").number(series->rating10 / 10.0);
        json.key(u"name")
            .string(episode.title)
            .key(u"duration_secs")
            .number(std::int64_t(episodeSeconds));
        json.key(u"duration").string(QString(u"00:00:"_s + twoDigits(episodeSeconds))).endObject();
        json.key(u"custom_sid").string(u"").key(u"added").string(QString::number(addedAt));
        json.key(u"season")
            .number(std::int64_t(episode.season))
            .key(u"direct_source")
            .string(u"")
            .endObject();
    }
    // Closes the last season's array, then the episodes object, then the root. An array is certain
    // to be open here, because a series without episodes has already returned.
    json.endArray().endObject().endObject();
    return withPhpEscapes(json.text());
}

QByteArray PlayerApiAnswers::shortEpg(qint64 streamId, int limit, const QDateTime& now) const {
    JsonWriter json;
    json.beginObject().key(u"epg_listings").beginArray();
    // An unknown channel gives an empty listing under the same key.
    if (const DemoItem* channel = m_catalogue.find(DemoSection::live, streamId)) {
        // Half-hour slots on the epoch grid: the first one listed is on air now.
        const qint64 onAir = now.toSecsSinceEpoch() / programmeSeconds;
        for (int i = 0; i < limit; ++i) {
            // At 1735690000 the first slot is 964272, which started at 1735689600; the next one
            // starts 1800 seconds later.
            const qint64 slot = onAir + i;
            const qint64 start = slot * programmeSeconds;
            // The slot number moves a channel on by one title each half hour, and the channel
            // number shifts channels against each other. Channel 3 in slot 964272 gets index 3.
            // Asking again for the same slot gives the same programme.
            const QString& title =
                programmeTitles[(channel->number + slot) % programmeTitles.size()];
            const QString& description =
                programmeDescriptions[(channel->number + slot) % programmeDescriptions.size()];
            // Channel 7 in slot 964272 gets 764272. The remainder keeps the slot part within five
            // digits, so it cannot run into the channel's part.
            json.beginObject().key(u"id").string(
                QString::number(channel->id * 100000 + slot % 100000));
            json.key(u"epg_id").string(QString::number(channel->number));
            json.key(u"title").string(base64(title)).key(u"lang").string(u"de");
            // Local texts can repeat when clocks are set back; the two timestamps below stay
            // unambiguous.
            json.key(u"start").string(wallClockText(start));
            json.key(u"end").string(wallClockText(start + programmeSeconds));
            json.key(u"description").string(base64(description));
            // Has to match the epg_channel_id that streams() writes for the channel.
            json.key(u"channel_id").string(QString(u"demo."_s + QString::number(channel->id)));
            json.key(u"start_timestamp").string(QString::number(start));
            json.key(u"stop_timestamp")
                .string(QString::number(start + programmeSeconds))
                .endObject();
        }
    }
    json.endArray().endObject();
    return withPhpEscapes(json.text());
}

} // namespace kevora::demo

/*
 * Builds three sections of generated items in the constructor and answers lookups on them by
 * arithmetic. Ids within a section run without gaps from its firstId, so find() turns an id
 * straight into a list index, and addLiveCategory() has to append in the same way to keep that
 * true. Episodes are not stored: episodes() works them out from the series' position, and
 * findEpisode() reverses the id formula to reach the series first.
 */
#include "demo_catalogue.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

// Names in several scripts and with accents, so that every screen and decoder meets them.
const QStringList liveCategoryNames = {
    u"Nachrichten · News"_s, u"Sport & Spiele"_s, u"Enfants · Kinder"_s,  u"Música y Radio"_s,
    u"Документальные"_s,     u"Ταινίες"_s,        u"Culture & Société"_s, u"Regionalt"_s,
};
const QStringList movieCategoryNames = {
    u"Comédie"_s,          u"Drama"_s,        u"Science-Fiction"_s, u"Animación"_s, u"Klassiker"_s,
    u"Policier · Krimi"_s, u"Documentário"_s, u"Ужасы"_s,
};
const QStringList seriesCategoryNames = {
    u"Krimi & Thriller"_s, u"Séries françaises"_s, u"Comedy"_s,       u"Ντοκιμαντέρ"_s,
    u"Familia"_s,          u"Nordic Noir"_s,       u"Историческое"_s, u"Science & Nature"_s,
};
const QStringList channelNames = {
    u"Lumière 24"_s,   u"Ζωή TV"_s,        u"Кино Плюс"_s,       u"Øresund Sport"_s,
    u"Café Música"_s,  u"Télé Montréal"_s, u"Nordlys Nyheter"_s, u"Straße Eins"_s,
    u"Ísland Beint"_s, u"Żółw Kids"_s,     u"Ñandú Deportes"_s,  u"Città Aperta"_s,
    u"Åland Radio"_s,  u"Über Alles"_s,    u"Smörgås TV"_s,      u"Eurêka Science"_s,
    u"Αθήνα Live"_s,   u"Москва 24/7"_s,   u"Ōsaka Vision"_s,    u"São Paulo Notícias"_s,
    u"Köln Kultur"_s,  u"Crème Comedy"_s,  u"Fjörður Film"_s,    u"Łódź Miasto"_s,
};
// Indexed by round. cycledName() returns before it would read entry 0, so that entry only holds
// the place of the first round.
const QStringList channelVariants = {QString(), u" HD"_s, u" FHD"_s, u" +1"_s};
const QStringList movieTitles = {
    u"Der stille Fluss"_s, u"La Nuit étoilée"_s, u"El Último Verano"_s,  u"Смелый путь"_s,
    u"Το Μεγάλο Ταξίδι"_s, u"Frøken Jensen"_s,   u"Kærlighed i Århus"_s, u"Mañana"_s,
    u"Über den Wolken"_s,  u"Sérénade"_s,        u"Île de Lumière"_s,    u"Göteborg Noir"_s,
    u"Cœur de Pierre"_s,   u"Şehrin Işıkları"_s, u"Amélie et Zoë"_s,     u"Ängel över Malmö"_s,
    u"Čarobna Šuma"_s,     u"Piękna Łąka"_s,     u"Résistance"_s,        u"Naïve Nights"_s,
    u"Señorita Ávila"_s,   u"Weiße Nächte"_s,    u"Østen for Solen"_s,   u"Fiesta Océano"_s,
    u"Crème Brûlée"_s,     u"Réveillon"_s,       u"L'Été Indien"_s,      u"Jäger der Zeit"_s,
    u"Déjà Vu Express"_s,  u"Ночной Поезд"_s,
};
const QStringList seriesTitles = {
    u"Café Détective"_s,       u"Ωκεανός"_s,           u"Хроники Севера"_s,
    u"Fjällets Hemlighet"_s,   u"Ciudad de Señales"_s, u"Bäckerei Brünner"_s,
    u"Les Maîtres du Temps"_s, u"Ørnens Øje"_s,        u"Mañana Club"_s,
    u"Zürich Zentrale"_s,      u"Kraków Nocą"_s,       u"Hôtel Émeraude"_s,
    u"Vidas Cruzadas"_s,       u"Smørrebrød & Co"_s,   u"L'Équipe de Nuit"_s,
    u"Göta Kanal"_s,           u"Sinfonía Urbana"_s,   u"Тайны Невы"_s,
    u"Πόλη της Νύχτας"_s,      u"Straßenfeger"_s,
};
const QStringList episodeTitles = {
    u"Der Anfang"_s,      u"Le Secret"_s,     u"La Tormenta"_s,   u"Встреча"_s, u"Η Επιστροφή"_s,
    u"Über die Brücke"_s, u"Fin de Partie"_s, u"Ein neuer Tag"_s, u"Señales"_s, u"Déjà-vu"_s,
};

constexpr qint64 firstChannelId = 1001;
constexpr qint64 firstSeriesId = 1;
// The series at index n owns the ids from 100001 + 8n to 100008 + 8n. Both seasons together must
// fit into the 8 slots, or ids would run into those of the next series.
constexpr qint64 firstEpisodeId = 100001;
// Two seasons: four episodes, then three. Episode ids leave room for this many per series.
constexpr int seasonOneEpisodes = 4;
constexpr int seasonTwoEpisodes = 3;
constexpr int episodeSlotsPerSeries = 8;

/// The name at `index` of a list that repeats: the second round gets a variant, later ones a
/// number, so that every name stays unique at any catalogue size.
QString cycledName(const QStringList& names, int index, const QStringList& variants = {}) {
    // With the 24 channel names, index 0 gives "Lumière 24", index 24 (round 1) "Lumière 24 HD"
    // and index 96 (round 4, past the variants) "Lumière 24 5". Without variants the number starts
    // at 2, in round 1.
    const int round = index / names.size();
    const QString& base = names[index % names.size()];
    if (round == 0)
        return base;
    if (round < variants.size())
        return base + variants[round];
    return base + u' ' + QString::number(round + 1);
}

QList<DemoCategory> makeCategories(const QStringList& names, int count, int firstId) {
    QList<DemoCategory> categories;
    categories.reserve(count);
    for (int i = 0; i < count; ++i)
        categories.append({QString::number(firstId + i), cycledName(names, i)});
    return categories;
}

// 40 items give 5 categories, 20 items are raised to 4 and 100000 are held at 50. The cap also
// keeps the constructor's category ids, which start at 100, 200 and 300, in separate ranges.
int categoryCount(int items) {
    // A few dozen items give a handful of categories; a huge catalogue gets more, never
    // thousands.
    return std::clamp(items / 8, 4, 50);
}

} // namespace

DemoCatalogue::DemoCatalogue(int itemsPerSection) {
    // At least one item, so that the divisions by count below hold and the first movie, which
    // tracksMovieId() names, exists.
    const int count = std::max(itemsPerSection, 1);
    const int categories = categoryCount(count);
    m_live.categories = makeCategories(liveCategoryNames, categories, 100);
    m_movies.categories = makeCategories(movieCategoryNames, categories, 200);
    m_series.categories = makeCategories(seriesCategoryNames, categories, 300);
    // With 40 items the channels get 1001 to 1040 and the movies start at 1001 + 1000 = 2001; 1001
    // items move that start to 3001. Channels added later take their ids from the gap in between.
    m_live.firstId = firstChannelId;
    // Movies continue the channels' id range after a round thousand.
    m_movies.firstId = firstChannelId + (count + 999) / 1000 * 1000;
    m_series.firstId = firstSeriesId;

    for (Section* section : {&m_live, &m_movies, &m_series})
        section->items.reserve(count);
    const QString tracksMovieTitle = u"Two Voices · Zwei Stimmen"_s;
    for (int i = 0; i < count; ++i) {
        // Spreads the items evenly in runs: with 40 items and 5 categories, items 0 to 7 go to the
        // first and 8 to 15 to the second. Multiplying before dividing gives this, and qint64
        // keeps the product from overflowing.
        const QString& categoryId = m_live.categories[qint64(i) * categories / count].id;
        // Years stay within 1962 to 2023 and ratings within 50 to 95; item 1 gets 1969 and 87.
        // Fixed steps instead of random numbers keep each run the same.
        const int year = 1962 + (i * 7) % 62;
        const int rating10 = 50 + (i * 37) % 46;
        m_live.items.append({m_live.firstId + i,
                             i + 1,
                             cycledName(channelNames, i, channelVariants),
                             categoryId,
                             {},
                             0,
                             0});
        // The first movie speaks English and German and has subtitles.
        m_movies.items.append({m_movies.firstId + i, i + 1,
                               (i == 0 ? tracksMovieTitle : cycledName(movieTitles, i)) + u" ("_s +
                                   QString::number(year) + u')',
                               m_movies.categories[qint64(i) * categories / count].id,
                               i % 3 == 1 || i == 0 ? u"mkv"_s : u"mp4"_s, year, rating10});
        m_series.items.append({m_series.firstId + i,
                               i + 1,
                               cycledName(seriesTitles, i),
                               m_series.categories[qint64(i) * categories / count].id,
                               {},
                               year,
                               rating10});
    }
}

const DemoCatalogue::Section& DemoCatalogue::section(DemoSection which) const {
    switch (which) {
    case DemoSection::live:
        return m_live;
    case DemoSection::movies:
        return m_movies;
    case DemoSection::series:
        break;
    }
    return m_series;
}

const QList<DemoCategory>& DemoCatalogue::categories(DemoSection which) const {
    return section(which).categories;
}

const QList<DemoItem>& DemoCatalogue::items(DemoSection which) const {
    return section(which).items;
}

// The pointer leads into the section's list, so one to a channel must not be kept across
// addLiveCategory(), whose appends may move the items.
const DemoItem* DemoCatalogue::find(DemoSection which, qint64 id) const {
    const Section& s = section(which);
    const qint64 index = id - s.firstId;
    if (index < 0 || index >= s.items.size())
        return nullptr;
    return &s.items[index];
}

qint64 DemoCatalogue::addLiveCategory(const QString& name, const QStringList& channelNames) {
    const QString categoryId = QString::number(100 + m_live.categories.size());
    m_live.categories.append({categoryId, name});
    // Ids go on from the last channel's, so that find() still counts from the first.
    const qint64 firstId = m_live.firstId + m_live.items.size();
    // The list's size is read anew for each channel, so id and number move on together with every
    // append.
    for (const QString& channel : channelNames)
        m_live.items.append({m_live.firstId + m_live.items.size(),
                             int(m_live.items.size()) + 1,
                             channel,
                             categoryId,
                             {},
                             0,
                             0});
    return firstId;
}

QList<DemoEpisode> DemoCatalogue::episodes(const DemoItem& series) const {
    QList<DemoEpisode> list;
    // The series must come from this catalogue, since its position is derived from its id. A
    // catalogue with a single series keeps its episodes, although that series is also the last.
    const qint64 index = series.id - m_series.firstId;
    // The last series is announced but has nothing to watch yet, as happens on real panels.
    if (index == m_series.items.size() - 1 && m_series.items.size() > 1)
        return list;
    for (int slot = 0; slot < seasonOneEpisodes + seasonTwoEpisodes; ++slot) {
        const bool first = slot < seasonOneEpisodes;
        const int number = first ? slot + 1 : slot - seasonOneEpisodes + 1;
        // For series id 3 (index 2), slot 5 is season 2, episode 2: id 100001 + 16 + 5 = 100022,
        // title 7 of the list, mp4. Adding the index shifts the titles, so neighbouring series
        // start with different ones.
        list.append({firstEpisodeId + index * episodeSlotsPerSeries + slot, series.id,
                     first ? 1 : 2, number, episodeTitles[(index + slot) % episodeTitles.size()],
                     slot % 2 == 0 ? u"mkv"_s : u"mp4"_s});
    }
    return list;
}

std::optional<DemoEpisode> DemoCatalogue::findEpisode(qint64 episodeId) const {
    const qint64 offset = episodeId - firstEpisodeId;
    if (offset < 0)
        return std::nullopt;
    // Id 100022 has offset 21, and 21 / 8 = 2 leads back to the series at index 2.
    const DemoItem* series =
        find(DemoSection::series, m_series.firstId + offset / episodeSlotsPerSeries);
    if (!series)
        return std::nullopt;
    // Comparing with the real list, rather than trusting the division, gives nothing for the
    // unused eighth slot and for the last series without episodes.
    for (const DemoEpisode& episode : episodes(*series))
        if (episode.id == episodeId)
            return episode;
    return std::nullopt;
}

} // namespace kevora::demo

/*
 * Builds a synthetic section answer in memory: a JSON array of live or movie items, returned as
 * bytes. generateSectionAnswer drives one Writer through items numbered from 1, adds the brackets
 * and commas itself, then takes the finished text and copies it into the result. Ids, dates and
 * years follow from the item number, while names, optional values and text-or-number choices come
 * from a single random sequence. Each draw advances that sequence, so adding, removing or
 * reordering one changes everything written after it.
 */
#include "catalogue_answer_generator.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace kevora::bench {
namespace {

// Words of channel and movie names; a third are not ASCII, as on multilingual panels.
constexpr std::array<std::string_view, 24> words = {
    "Sky",   "Sports",   "News",    "HD",     "FHD",    "Cinema", "Kids",    "Movies",
    "Drama", "Action",   "Télé",    "Canal+", "Música", "Кино",   "Новости", "Спорт",
    "電影",  "ニュース", "الأخبار", "Ελλάδα", "Türk",   "Çocuk",  "Ligue 1", "Première"};
// Written with "\u" escapes in the JSON, as PHP's json_encode does by default.
constexpr std::array<std::string_view, 4> escapedWords = {
    "Caf\\u00e9", "\\u266b Radio", "\\u00c9v\\u00e9nement", "Cin\\u00e9ma \\u2014 VIP"};

// Pieces go into the buffer unescaped, so every literal and table word must already be valid
// inside JSON.
class Writer {
public:
    explicit Writer(int count)
        : m_random(20240301u) {
        // The count must not be negative: as std::size_t it would become huge and reserve would
        // throw. The size per item is only an estimate, and the string grows past it if needed.
        m_out.reserve(std::size_t(count) * 330);
    }

    void liveItem(int number) {
        const std::uint32_t id = 100000 + std::uint32_t(number) * 7;
        add("{\"num\":", number, ",\"name\":\"");
        name(3);
        m_out += "\",\"stream_type\":\"live\",\"stream_id\":";
        idValue(id);
        m_out += ",\"stream_icon\":";
        if (chance(10))
            m_out += "\"\"";
        else
            add("\"http:\\/\\/picon.example.net\\/logos\\/", id, ".png\"");
        m_out += ",\"epg_channel_id\":";
        if (chance(40))
            m_out += "null";
        else
            add("\"channel", id, ".uk\"");
        add(",\"added\":\"", 1512103894 + number, "\",\"category_id\":");
        categoryValue();
        m_out += ",\"custom_sid\":";
        m_out += chance(50) ? "null" : "\"\"";
        m_out += ",\"tv_archive\":0,\"direct_source\":\"\",\"tv_archive_duration\":";
        m_out += chance(50) ? "0" : "\"0\"";
        m_out += '}';
    }

    void vodItem(int number) {
        // Ids are distinct within one section only: live item 28575 and movie 8 would both get
        // 300025 and 300024 at most one apart, as the two ranges overlap in long lists.
        const std::uint32_t id = 300000 + std::uint32_t(number) * 3;
        add("{\"num\":", number, ",\"name\":\"");
        name(4);
        // The year stays within 1960 to 2023: item 63 gives 2023 and item 64 starts again at 1960.
        add(" (", 1960 + number % 64, ")\",\"stream_type\":\"movie\"");
        m_out += ",\"stream_id\":";
        idValue(id);
        m_out += ",\"stream_icon\":\"https:\\/\\/image.tmdb.org\\/t\\/p\\/w600_and_h900_bestv2\\/";
        for (int i = 0; i < 27; ++i)
            m_out += char('a' + m_random() % 26);
        m_out += ".jpg\",\"rating\":";
        // Counted in tenths, so 73 is written as "7.3". It is drawn before the blank case is
        // chosen because rating_5based needs it either way.
        const int rating = int(m_random() % 100);
        if (chance(15))
            m_out += chance(50) ? "\"\"" : "\"n\\/A\"";
        else
            add('"', rating / 10, '.', rating % 10, '"');
        m_out += ",\"rating_5based\":";
        if (rating % 2)
            add(rating / 20, '.', rating % 10);
        else
            add(rating / 20);
        add(",\"added\":\"", 1519215426 + number, "\",\"category_id\":");
        categoryValue();
        m_out += ",\"container_extension\":\"";
        // The second draw happens only when the first fails, giving about 70% mp4, 18% mkv and 12%
        // avi.
        m_out += chance(70) ? "mp4" : chance(60) ? "mkv" : "avi";
        m_out += "\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
    }

    // Call it last, since the buffer's content is unspecified after the move.
    std::string take() { return std::move(m_out); }

    // Appends each piece in turn (string + string would trip g++ 12's -Wrestrict at -O3).
    template <typename... Pieces>
    void add(const Pieces&... pieces) {
        (append(pieces), ...);
    }
    void put(char c) { m_out += c; }

private:
    void append(std::string_view text) { m_out += text; }
    // Without this overload a char would be promoted to int, and a quote would come out as 34.
    void append(char c) { m_out += c; }
    void append(std::uint32_t number) { m_out += std::to_string(number); }
    void append(int number) { m_out += std::to_string(number); }

    // Uses one draw whatever the outcome; 0 never holds and 100 always does.
    bool chance(unsigned percent) { return m_random() % 100 < percent; }

    // Words may repeat, and some entries contain spaces, so a name can show more than wordCount
    // words.
    void name(int wordCount) {
        for (int i = 0; i < wordCount; ++i) {
            if (i > 0)
                m_out += ' ';
            if (chance(5))
                m_out += escapedWords[m_random() % escapedWords.size()];
            else
                m_out += words[m_random() % words.size()];
        }
    }

    // A third of the panels send ids as text.
    void idValue(std::uint32_t id) {
        if (chance(33))
            add('"', id, '"');
        else
            m_out += std::to_string(id);
    }

    // The cast selects the 32-bit append: the generator's result type may be wider, which would
    // make the call ambiguous.
    void categoryValue() {
        if (chance(5))
            m_out += "null";
        else
            add('"', std::uint32_t(1 + m_random() % 120), '"');
    }

    std::mt19937 m_random;
    std::string m_out;
};

} // namespace

QByteArray generateSectionAnswer(SectionShape shape, int count) {
    Writer writer(count);
    writer.put('[');
    // A count of 0 skips the loop and leaves a valid empty array.
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            writer.put(',');
        if (shape == SectionShape::live)
            writer.liveItem(i);
        else
            writer.vodItem(i);
    }
    writer.put(']');
    const std::string text = writer.take();
    // Room after the text, as the network layer leaves it, so the reader parses it in place.
    QByteArray answer;
    answer.reserve(qsizetype(text.size()) + 64);
    answer.append(text.data(), qsizetype(text.size()));
    return answer;
}

} // namespace kevora::bench

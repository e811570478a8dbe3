// Filtering a list by name as the user types: the search field's text is lower-cased and the
// rows whose search key (made once, with the decode) contains it are picked, on every keystroke.
// Beside it, in the same run, the plain way: lower-casing every name again on each keystroke.
//
// The user types a few realistic queries letter by letter and deletes them again, one-letter
// queries (which match almost every row) included. Each keystroke is timed in several rounds;
// its time is the median of its rounds, and the figures are the median and the worst keystroke.

#include "catalogue_answer_generator.h"
#include "core/catalogue/catalogue_decoder.h"
#include "core/catalogue/stream_items.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using kevora::StreamItems;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every text of the field while the queries are typed letter by letter and deleted again.
QStringList keystrokes() {
    QStringList texts;
    for (const QString& query : {u"Sky Sports"_s, u"новости"_s, u"Cinéma"_s, u"電影"_s}) {
        for (qsizetype length = 1; length <= query.size(); ++length)
            texts << query.left(length);
        for (qsizetype length = query.size() - 1; length >= 0; --length)
            texts << query.left(length);
    }
    return texts;
}

// The filter the screens use: the query's key, then a scan of the list's keys.
std::vector<std::uint32_t> filter(const StreamItems& items, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return kevora::matchingRows(items,
                                kevora::searchKeyOf({utf8.constData(), std::size_t(utf8.size())}));
}

// The plain rule, every name lower-cased again.
std::vector<std::uint32_t> naiveFilter(const StreamItems& items, const QString& text) {
    const QString query = text.toLower();
    std::vector<std::uint32_t> rows;
    for (std::size_t row = 0; row < items.size(); ++row) {
        const std::string_view name = items.name(row);
        if (QString::fromUtf8(name.data(), qsizetype(name.size())).toLower().contains(query))
            rows.push_back(std::uint32_t(row));
    }
    return rows;
}

struct Figures {
    double medianMs = 0;
    double worstMs = 0;
    QString worstText;
    std::size_t worstMatches = 0;
};

template <typename Filter>
Figures timeKeystrokes(const StreamItems& items, const QStringList& texts, int rounds, Filter&& run,
                       std::vector<std::vector<std::uint32_t>>* results) {
    std::vector<std::vector<double>> times(std::size_t(texts.size()));
    if (results)
        results->assign(std::size_t(texts.size()), {});
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const Clock::time_point start = Clock::now();
            std::vector<std::uint32_t> rows = run(items, texts[i]);
            times[std::size_t(i)].push_back(msSince(start));
            if (results)
                (*results)[std::size_t(i)] = std::move(rows);
        }
    }
    Figures figures;
    std::vector<double> perKeystroke;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const double ms = median(times[std::size_t(i)]);
        perKeystroke.push_back(ms);
        if (ms > figures.worstMs) {
            figures.worstMs = ms;
            figures.worstText = texts[i];
            figures.worstMatches = results ? (*results)[std::size_t(i)].size() : 0;
        }
    }
    figures.medianMs = median(perKeystroke);
    return figures;
}

StreamItems channels(int count) {
    const QByteArray answer =
        kevora::bench::generateSectionAnswer(kevora::bench::SectionShape::live, count);
    return kevora::decodeStreamItems(kevora::JsonBody::fromUtf8(answer), "live");
}

void print(const char* what, std::size_t count, const Figures& figures) {
    std::printf("%-6s %7zu names: median %6.2f ms, worst %6.2f ms (\"%s\", %zu rows)\n", what,
                count, figures.medianMs, figures.worstMs, figures.worstText.toUtf8().constData(),
                figures.worstMatches);
}

} // namespace

int main() {
    const QStringList texts = keystrokes();
    std::printf("bench_search: %lld keystrokes per run (typing and deleting \"Sky Sports\", "
                "\"новости\", \"Cinéma\", \"電影\"); per keystroke the median of its rounds\n",
                static_cast<long long>(texts.size()));

    const StreamItems n100k = channels(100000);
    const StreamItems n300k = channels(300000);

    std::vector<std::vector<std::uint32_t>> ours;
    const Figures fast100k = timeKeystrokes(n100k, texts, 15, filter, &ours);
    std::vector<std::vector<std::uint32_t>> naive;
    const Figures slow100k = timeKeystrokes(n100k, texts, 3, naiveFilter, &naive);
    if (ours != naive)
        throw std::runtime_error("the filter and the plain rule picked different rows");
    std::vector<std::vector<std::uint32_t>> ours300k;
    const Figures fast300k = timeKeystrokes(n300k, texts, 15, filter, &ours300k);

    print("keys", n100k.size(), fast100k);
    print("keys", n300k.size(), fast300k);
    print("naive", n100k.size(), slow100k);
    std::printf("RESULT n100k_ms=%.2f n300k_ms=%.2f naive100k_ms=%.2f ratio=%.1f "
                "worst100k_ms=%.2f worst300k_ms=%.2f\n",
                fast100k.medianMs, fast300k.medianMs, slow100k.medianMs,
                slow100k.medianMs / fast100k.medianMs, fast100k.worstMs, fast300k.worstMs);
    return 0;
}

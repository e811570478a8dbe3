// Decoding whole-section answers: our decoder against a raw simdjson parse of the same bytes
// (the floor: it validates everything and builds no models) and against QJsonDocument decoding
// into the same models (what a plain Qt client pays); then the memory the models hold, and how
// long the UI thread stalls while a large answer is fetched and decoded through the client.
// "Ours" is the whole path the app takes, the search keys of the names included.
//
// Times are the best of several runs (the machine may be shared). The table keeps freed memory
// in the heap between runs, so that it compares the work of the three and not the kernel's cost
// of handing out fresh pages; one line measures the 100k answer on fresh memory each run, as the
// app decodes it.

#include "catalogue_answer_generator.h"
#include "core/async/background_task.h"
#include "core/catalogue/catalogue_decoder.h"
#include "core/xtream/xtream_api.h"
#include "support/http/loopback_http_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <malloc.h>
#include <simdjson.h>
#include <vector>

using namespace Qt::StringLiterals;
using kevora::StreamItem;
using kevora::bench::SectionShape;

namespace {

// The best time of `run()`; what it returns is destroyed after the clock stops.
template <typename Run>
double bestMs(int runs, Run&& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        [[maybe_unused]] const auto result = run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return *std::min_element(times.begin(), times.end());
}

// --- the QJsonDocument decoding a plain Qt client would write, with the same rules ---

std::string textForm(const QJsonValue& value) {
    if (value.isString())
        return value.toString().toStdString();
    if (value.isBool())
        return value.toBool() ? "true" : "false";
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return std::to_string(number.toLongLong());
    return QByteArray::number(value.toDouble(), 'g', 17).toStdString();
}

std::optional<std::string> optionalText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::runtime_error("not a text");
    return value.toString().toStdString();
}

const QJsonValue& presentOr(const QJsonValue& first, const QJsonValue& second) {
    return first.isUndefined() || first.isNull() ? second : first;
}

std::vector<StreamItem> decodeWithQJson(const QByteArray& bytes, const std::string& type) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw std::runtime_error("not a list");
    const QJsonArray array = document.array();
    std::vector<StreamItem> items;
    items.reserve(std::size_t(array.size()));
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw std::runtime_error("not an object");
        const QJsonObject object = element.toObject();
        StreamItem item;
        const QJsonValue id = presentOr(object.value(u"stream_id"), object.value(u"series_id"));
        item.id = id.isUndefined() || id.isNull() ? 0 : std::atoll(textForm(id).c_str());
        item.name = optionalText(presentOr(object.value(u"name"), object.value(u"title")))
                        .value_or(std::string());
        item.icon = optionalText(presentOr(object.value(u"stream_icon"), object.value(u"cover")));
        const QJsonValue category = object.value(u"category_id");
        if (!category.isUndefined() && !category.isNull())
            item.categoryId = textForm(category);
        item.type = type;
        item.containerExtension = optionalText(object.value(u"container_extension"));
        items.push_back(std::move(item));
    }
    return items;
}

// --- the floor: simdjson's validating parse of the same bytes, building nothing ---

bool parseOnly(const QByteArray& bytes) {
    simdjson::dom::parser parser;
    if (parser.parse(bytes.constData(), std::size_t(bytes.size()), false).error())
        throw std::runtime_error("simdjson refused the answer");
    return true;
}

struct Figures {
    double oursMs = 0;
    double floorMs = 0;
    double qjsonMs = 0;
};

Figures measure(const QByteArray& answer, const std::string& type, int runs, int qjsonRuns) {
    const kevora::JsonBody body = kevora::JsonBody::fromUtf8(answer);
    Figures figures;
    figures.oursMs = bestMs(runs, [&] { return kevora::decodeStreamItems(body, type); });
    figures.floorMs = bestMs(runs, [&] { return parseOnly(answer); });
    figures.qjsonMs = bestMs(qjsonRuns, [&] { return decodeWithQJson(answer, type); });
    return figures;
}

struct ModelMemory {
    std::size_t total = 0;      ///< everything the list holds on the heap, the search keys included
    std::size_t searchKeys = 0; ///< of which the search keys
};

// What the models of a decoded answer hold on the heap, as the allocator counts it.
ModelMemory modelMemory(const QByteArray& answer) {
    const kevora::JsonBody body = kevora::JsonBody::fromUtf8(answer);
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    const kevora::StreamItems items = kevora::decodeStreamItems(body, "movie");
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    return {after - before, items.searchKeyHeapBytes()};
}

// Serves one answer from a thread of its own, so that sending it costs the UI thread nothing.
class AnswerServer {
public:
    explicit AnswerServer(const QByteArray& answer) {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context,
            [this, answer] {
                m_server = std::make_unique<kevora::test::LoopbackHttpServer>(
                    [answer](const kevora::test::HttpRequest&) {
                        return kevora::test::HttpResponse::withBody(answer, "application/json");
                    });
                if (m_server->listen())
                    m_origin = m_server->origin();
            },
            Qt::BlockingQueuedConnection);
        if (m_origin.isEmpty())
            throw std::runtime_error("cannot listen on 127.0.0.1");
    }

    ~AnswerServer() {
        QMetaObject::invokeMethod(
            &m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    AnswerServer(const AnswerServer&) = delete;
    AnswerServer& operator=(const AnswerServer&) = delete;

    QString origin() const { return m_origin; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<kevora::test::LoopbackHttpServer> m_server;
    QString m_origin;
};

// The longest time the UI thread went without running its 1 ms timer while `task` ran.
template <typename T>
double longestStallMs(QCoro::Task<T> task, T& result) {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    result = QCoro::waitFor(std::move(task));
    return double(std::max(longestGap, clock.nsecsElapsed() - lastTick)) / 1e6;
}

QCoro::Task<kevora::StreamList> fetchVod(const kevora::XtreamApi& api) {
    co_return co_await api.getVodStreams();
}

// The client's own decoding step on an answer already at hand: the thread pool decodes, the
// result comes back to the UI thread.
QCoro::Task<kevora::StreamList> decodeVod(kevora::HttpAnswer answer) {
    auto decode = [answer = std::move(answer)] {
        return kevora::StreamList(std::make_shared<const kevora::StreamItems>(
            kevora::decodeStreamItems(kevora::JsonBody::fromAnswer(answer), "movie")));
    };
    co_return co_await kevora::runInBackground(std::move(decode));
}

struct UiFigures {
    qint64 totalMs = 0;
    double callStallMs = 0;
    double decodeStallMs = 0;
};

UiFigures measureUiThread(const QByteArray& answer) {
    AnswerServer server(answer);
    const kevora::XtreamApi api(kevora::XtreamAccount(server.origin(), u"u"_s, u"p"_s));
    UiFigures figures;
    kevora::StreamList items;
    QElapsedTimer clock;
    clock.start();
    figures.callStallMs = longestStallMs(fetchVod(api), items);
    figures.totalMs = clock.elapsed();
    if (items->size() != 100000)
        throw std::runtime_error("the client decoded a wrong number of items");

    kevora::HttpAnswer fetched;
    fetched.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    fetched.body = answer;
    figures.decodeStallMs = longestStallMs(decodeVod(std::move(fetched)), items);
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    std::printf("bench_decode: whole-section answers decoded into StreamItem lists "
                "(best ms of several runs; simdjson %s kernel)\n",
                simdjson::get_active_implementation()->name().c_str());

    // As the app runs: every run on fresh memory.
    const QByteArray vod100k = kevora::bench::generateSectionAnswer(SectionShape::vod, 100000);
    const Figures fresh = measure(vod100k, "movie", 5, 3);
    std::printf("fresh memory, 100000 VOD items: ours %.2f, floor %.2f, qjson %.2f "
                "(ours/floor %.2f, qjson/ours %.2f)\n",
                fresh.oursMs, fresh.floorMs, fresh.qjsonMs, fresh.oursMs / fresh.floorMs,
                fresh.qjsonMs / fresh.oursMs);
    const UiFigures ui = measureUiThread(vod100k);
    std::printf("ui thread: 100000 VOD items fetched from 127.0.0.1 and decoded in %lld ms; "
                "longest UI stall %.1f ms over the whole call, %.1f ms while decoding "
                "(a frame is 16.7 ms)\n",
                static_cast<long long>(ui.totalMs), ui.callStallMs, ui.decodeStallMs);
    const ModelMemory memory = modelMemory(vod100k);
    const double bytesPerItem = double(memory.total) / 100000;
    const double keyBytesPerItem = double(memory.searchKeys) / 100000;
    std::printf("memory: 100000 VOD items hold %.1f MB of models: %.0f bytes per item with their "
                "search keys, %.0f without (the keys take %.0f); the answer is %.1f MB\n",
                double(memory.total) / 1e6, bytesPerItem, bytesPerItem - keyBytesPerItem,
                keyBytesPerItem, double(vod100k.size()) / 1e6);

    // From here on freed memory stays in the heap for the next run.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    std::printf("%-5s %8s %7s %9s %9s %9s %10s %10s %9s\n", "shape", "items", "MB", "ours", "floor",
                "qjson", "ours/floor", "qjson/ours", "ours MB/s");
    Figures result;
    for (const int count : {10000, 100000, 300000}) {
        for (const SectionShape shape : {SectionShape::live, SectionShape::vod}) {
            const QByteArray answer = kevora::bench::generateSectionAnswer(shape, count);
            const int runs = count <= 10000 ? 31 : count <= 100000 ? 11 : 5;
            const int qjsonRuns = count <= 10000 ? 7 : count <= 100000 ? 3 : 2;
            const bool vod = shape == SectionShape::vod;
            const Figures figures = measure(answer, vod ? "movie" : "live", runs, qjsonRuns);
            const double megabytes = double(answer.size()) / 1e6;
            std::printf("%-5s %8d %7.1f %9.2f %9.2f %9.2f %10.2f %10.2f %9.0f\n",
                        vod ? "vod" : "live", count, megabytes, figures.oursMs, figures.floorMs,
                        figures.qjsonMs, figures.oursMs / figures.floorMs,
                        figures.qjsonMs / figures.oursMs, megabytes / figures.oursMs * 1e3);
            if (vod && count == 100000)
                result = figures;
        }
    }

    std::printf("RESULT items=100000 ours_ms=%.2f floor_ms=%.2f qjson_ms=%.2f vs_floor=%.2f "
                "vs_qjson=%.2f bytes_per_item=%.0f bytes_per_item_without_keys=%.0f\n",
                result.oursMs, result.floorMs, result.qjsonMs, result.oursMs / result.floorMs,
                result.qjsonMs / result.oursMs, bytesPerItem, bytesPerItem - keyBytesPerItem);
    return 0;
}

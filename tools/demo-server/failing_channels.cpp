/*
 * Adds a category of deliberately broken channels to the catalogue and later recognises them by id
 * to give each its own kind of bad answer. addTo() must run first, since it records the id from
 * which trouble() counts. The channel that breaks off also depends on a request counter, so its
 * answers change from one request to the next.
 */
#include "failing_channels.h"

#include "test_streams.h"
#include "ts_loop_source.h"

using namespace Qt::StringLiterals;

namespace kevora::demo {

namespace {

using Trouble = FailingChannels::Trouble;

// The order matters: addTo() names the channels in it, and trouble() uses the distance from the
// first id as an index into it.
constexpr Trouble troubles[] = {Trouble::notFound, Trouble::refused, Trouble::notAVideo,
                                Trouble::breaksOff};

QString nameOf(Trouble trouble) {
    switch (trouble) {
    case Trouble::notFound:
        return u"Gone Channel (404)"_s;
    case Trouble::refused:
        return u"Locked Channel (403)"_s;
    case Trouble::notAVideo:
        return u"Noise Channel (no video)"_s;
    case Trouble::breaksOff:
        return u"Flaky Channel (breaks off twice)"_s;
    }
    return {};
}

} // namespace

void FailingChannels::addTo(DemoCatalogue& catalogue) {
    QStringList names;
    for (const Trouble trouble : troubles)
        names.append(nameOf(trouble));
    m_firstId = catalogue.addLiveCategory(u"Test · Failing streams"_s, names);
}

std::optional<Trouble> FailingChannels::trouble(qint64 id) const {
    const qint64 index = id - m_firstId;
    // A negative first id means that the category was never added, so no id matches.
    if (m_firstId < 0 || index < 0 || index >= qint64(std::size(troubles)))
        return std::nullopt;
    return troubles[index];
}

test::HttpResponse FailingChannels::answer(Trouble trouble, const QByteArray& liveLoop) {
    switch (trouble) {
    case Trouble::notFound:
        return test::HttpResponse::withStatus(404);
    case Trouble::refused:
        return test::HttpResponse::withStatus(403);
    case Trouble::notAVideo:
        return test::HttpResponse::withBody("Service temporarily unavailable.\n", "video/mp2t");
    case Trouble::breaksOff:
        break;
    }
    // Two answers in three break off after about four seconds of the picture, as a stream whose
    // source drops does; every third plays on.
    if (m_breakingRequests++ % 3 < 2) {
        // Multiplying before dividing keeps the fraction: with a 20-second loop, a fifth of the
        // bytes would be sent.
        const qsizetype seconds = TestStreams::liveLoopDuration.count() / 1000;
        test::HttpResponse cut = test::HttpResponse::withBody(
            liveLoop.left(liveLoop.size() * 4 / seconds), "video/mp2t");
        // Without a length the player sees the connection end, not a complete short file.
        cut.noContentLength = true;
        return cut;
    }
    test::HttpResponse response;
    response.headers.append(test::HttpHeader("Content-Type", "video/mp2t"));
    response.bodySource = [liveLoop] {
        return std::make_unique<TsLoopSource>(liveLoop, TestStreams::liveLoopDuration);
    };
    return response;
}

} // namespace kevora::demo

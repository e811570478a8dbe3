#pragma once

#include "demo_catalogue.h"
#include "support/http/loopback_http_server.h"

#include <QByteArray>
#include <optional>

namespace kevora::demo {

/// Channels whose streams fail the ways real ones do, in a live category of their own, for
/// seeing what the player says about each: one the server no longer has (404), one it refuses
/// (403), one that is no video, and one that breaks off twice and then plays.
class FailingChannels {
public:
    enum class Trouble { notFound, refused, notAVideo, breaksOff };

    /// Adds the category and its channels to the end of the catalogue's live section.
    void addTo(DemoCatalogue& catalogue);
    /// What is wrong with the stream of the channel of that id, if it is one of these.
    std::optional<Trouble> trouble(qint64 id) const;
    /// The answer for the stream of a failing channel; `liveLoop` is what a good channel plays.
    test::HttpResponse answer(Trouble trouble, const QByteArray& liveLoop);

private:
    qint64 m_firstId = -1;
    int m_breakingRequests = 0; ///< requests for the channel that breaks off, so far
};

} // namespace kevora::demo

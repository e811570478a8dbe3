#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace kevora::demo {

enum class StreamForm { live, movie, series };

/// A playback URL's path, read.
struct StreamPath {
    StreamForm form = StreamForm::live;
    QString username;
    QString password;
    qint64 id = 0;
    QString extension; ///< empty when the path has none
};

/// Reads the playback URL forms of the player API: "/USER/PASS/ID" (also with an extension) and
/// "/live/USER/PASS/ID.ext" for channels, "/movie/USER/PASS/ID.ext" for movies and
/// "/series/USER/PASS/ID.ext" for episodes. Segments are percent-decoded. None for other paths.
std::optional<StreamPath> parseStreamPath(QByteArrayView path);

} // namespace kevora::demo

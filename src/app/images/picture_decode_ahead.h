#pragma once

#include <QImage>
#include <QString>

namespace kevora {

/// Local pictures decoded whole on a worker before they are first shown. The app's icon on the
/// first screen takes a few milliseconds to decode: begun while the window is made, that work is
/// done by the time the screen is drawn instead of holding up the UI thread as it is.
class PictureDecodeAhead {
public:
    /// Starts decoding the picture file at `path` on a worker thread.
    static void begin(const QString& path);
    /// The whole picture of `path` decoded ahead, waiting for its decode if it is still running;
    /// handed out once, so that it is not kept once shown. Null when none was begun for `path`.
    static QImage take(const QString& path);
};

} // namespace kevora

#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <chrono>
#include <optional>

namespace kevora::demo {

/// How the demo server was asked to run.
struct DemoOptions {
    quint16 port = 0; ///< 0: a free port
    QString username;
    QString password;
    int items = 40; ///< per section
    QString cacheFolder;
    /// Misbehaviours of real servers, for screen tests and benchmarks.
    std::chrono::milliseconds slow{0};
    bool htmlErrors = false;
    bool emptyObjectsAsArrays = false;
    bool closeAfterReply = false;
    /// Whole-section list answers (no category asked) end cleanly after this many bytes of
    /// their body, mid-list, as panels that run out of memory writing a huge list do.
    std::optional<qint64> cutSectionsAfter;
    /// Player API answers leave no faster than this, all of them together, as over a slow line.
    std::optional<double> bytesPerSecond;
    /// A live category of channels whose streams fail in the usual ways.
    bool failingChannels = false;
    /// Prints "picture <path>" to standard error for every picture asked for.
    bool logPictures = false;
    /// The zone the server's clock runs in: the wall-clock texts of the guide and of the sign-in
    /// answer are written in it, as real panels write theirs.
    QTimeZone zone = QTimeZone::systemTimeZone();
};

/// A time zone named by its IANA id ("Europe/Berlin"), "UTC", or an offset from UTC ("+02:00",
/// "-0530", "+9"); none for anything else.
std::optional<QTimeZone> parseTimeZone(const QString& text);

/// A size in bytes: a whole number, optionally followed by K, M or G (binary multiples); none
/// for anything else.
std::optional<qint64> parseByteSize(const QString& text);

/// A sending rate in bytes per second: bytes per second as a number, or a number followed by
/// "kbit" or "mbit" (per second, decimal multiples); none for anything else or for 0.
std::optional<double> parseSendingRate(const QString& text);

/// Reads the command line. `--help` prints the options and exits; a bad value gives none and a
/// sentence in `error`.
std::optional<DemoOptions> parseDemoOptions(const QStringList& arguments, QString& error);

} // namespace kevora::demo

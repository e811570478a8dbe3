#pragma once

#include <QString>
#include <QStringList>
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
};

/// Reads the command line. `--help` prints the options and exits; a bad value gives none and a
/// sentence in `error`.
std::optional<DemoOptions> parseDemoOptions(const QStringList& arguments, QString& error);

} // namespace kevora::demo

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace kevora::test {

/// The demo server program in a process of its own, for tests and benchmarks. Its first line,
/// the greeting, names the address it serves on and the demo account; the process is stopped
/// when this object goes.
class DemoServerProcess {
public:
    /// Where the server's log (its standard error) goes.
    enum class Log { Forwarded, Discarded };

    explicit DemoServerProcess(const QString& program, Log log = Log::Forwarded);
    ~DemoServerProcess();
    DemoServerProcess(const DemoServerProcess&) = delete;
    DemoServerProcess& operator=(const DemoServerProcess&) = delete;

    /// Hands every line of the log to `handler` instead, as it comes; set before start().
    void readLog(std::function<void(const QString& line)> handler);

    /// Starts the server with these options and runs the event loop until its greeting, for up
    /// to `greetingTimeoutMs` (the first run makes the test streams with ffmpeg, which takes a
    /// while). False, with errorText() saying why, when no greeting of the expected form comes.
    [[nodiscard]] bool start(const QStringList& options, int greetingTimeoutMs);
    /// Why start() failed, for the failure message.
    const QString& errorText() const { return m_errorText; }

    /// From the greeting: "http://127.0.0.1:<port>" and the demo account.
    QString origin;
    QString username;
    QString password;

private:
    bool failed(const QString& why);
    void takeLog();

    QProcess m_process;
    std::function<void(const QString&)> m_logHandler;
    QByteArray m_pendingLog;
    QString m_errorText;
};

} // namespace kevora::test

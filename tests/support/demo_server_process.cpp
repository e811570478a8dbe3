/*
 * Runs a server program as a child process and learns from the first line of its standard output
 * where it listens and which account to use. The constructor decides where standard error goes,
 * readLog can turn that stream over to a callback instead, and start launches the process and
 * fills the public fields. Log lines arrive only while an event loop runs, as it does during
 * start.
 */
#include "support/demo_server_process.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kevora::test {

DemoServerProcess::DemoServerProcess(const QString& program, Log log) {
    m_process.setProgram(program);
    if (log == Log::Forwarded)
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process.setStandardErrorFile(QProcess::nullDevice());
}

// Asks the process to end before killing it, with up to five seconds for each step, so this can
// block for about ten.
DemoServerProcess::~DemoServerProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

void DemoServerProcess::readLog(std::function<void(const QString& line)> handler) {
    m_logHandler = std::move(handler);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QString());
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
                     [this] { takeLog(); });
}

// A read may stop in the middle of a line, so only text ended by a newline is handed on: "ab\ncd"
// gives "ab" and keeps "cd" for the next read.
void DemoServerProcess::takeLog() {
    m_pendingLog += m_process.readAllStandardError();
    qsizetype end;
    while ((end = m_pendingLog.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pendingLog.left(end));
        m_pendingLog.remove(0, end + 1);
        m_logHandler(line);
    }
}

bool DemoServerProcess::start(const QStringList& options, int greetingTimeoutMs) {
    m_process.setArguments(options);
    m_process.start();
    // The wait also ends when the process does, so a true result alone does not mean that a
    // greeting came.
    const bool answered = QTest::qWaitFor(
        [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
        greetingTimeoutMs);
    if (!m_process.canReadLine()) {
        if (m_process.error() == QProcess::FailedToStart)
            return failed(u"could not be started: "_s + m_process.errorString());
        if (answered)
            return failed(u"ended before its greeting, exit code %1"_s.arg(m_process.exitCode()));
        return failed(u"sent no greeting within %1 s"_s.arg(greetingTimeoutMs / 1000.0));
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    static const QRegularExpression greeting(
        u"^server=(http://127\\.0\\.0\\.1:[0-9]+) username=(\\S+) password=(\\S+)$"_s);
    const QRegularExpressionMatch match = greeting.match(line);
    if (!match.hasMatch())
        return failed(u"greeted in another form: "_s + line);
    origin = match.captured(1);
    username = match.captured(2);
    password = match.captured(3);
    return true;
}

bool DemoServerProcess::failed(const QString& why) {
    m_errorText = u"The demo server %1 "_s.arg(m_process.program()) + why;
    return false;
}

} // namespace kevora::test

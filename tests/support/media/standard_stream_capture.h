/*
 * Redirects the process's standard output and error into a temporary file at descriptor level, so
 * output from C libraries is caught too, until finish() or the destructor puts them back.
 */
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace kevora::test {

/// Sends everything the process writes to its standard streams into a file while it lives.
class StandardStreamCapture {
public:
    StandardStreamCapture() {
        m_file.open();
        // Text buffered earlier must go to the old target, not into the capture.
        std::fflush(stdout);
        std::fflush(stderr);
        m_savedOut = dup(STDOUT_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardStreamCapture() { restore(); }

    QByteArray finish() {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore() {
        // Makes a second call harmless: the destructor runs after finish() too.
        if (m_savedOut < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_savedOut, STDOUT_FILENO);
        dup2(m_savedErr, STDERR_FILENO);
        close(m_savedOut);
        close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }

    QTemporaryFile m_file;
    int m_savedOut = -1;
    int m_savedErr = -1;
};

} // namespace kevora::test

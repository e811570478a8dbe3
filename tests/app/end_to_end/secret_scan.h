#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace kevora::test {

/// Looks for secrets in every form they take when written down: UTF-8 and UTF-16, and
/// percent-encoded as addresses carry them. Findings name the secret's label, its form and
/// where it was found; never the secret itself, so that they can be printed.
class SecretScan {
public:
    /// A text that must never be found; `label` names it in findings.
    void addSecret(const QString& label, const QString& secret);

    /// Where a secret stands in `bytes`, one line per secret and form found there.
    QStringList findIn(const QByteArray& bytes, const QString& where) const;

    /// The same for every file under `folder`, hidden ones included; symbolic links are not
    /// followed and sockets and pipes are not read.
    QStringList findInFolder(const QString& folder) const;

private:
    /// A secret's label and form ("password as UTF-16"), and its bytes in that form.
    QList<std::pair<QString, QByteArray>> m_forms;
};

} // namespace kevora::test

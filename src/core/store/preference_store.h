#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace kevora {

/// Raised when the preference store cannot be read or written.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The current user's key-value preference store, holding texts and lists of texts. On Linux an
/// INI file in the user's config folder, on Windows the user's registry. The asynchronous
/// operations run on the store worker (StoreWorker), in the order they were called, and complete
/// when the store has done the work; a failure comes out as PreferenceStoreError. The blocking
/// ones (…Now) are for work already running on that worker: each opens the store afresh on the
/// calling thread.
class PreferenceStore {
public:
    /// The store every unit of this process shares.
    static PreferenceStore shared();

    /// Keeps the shared store in "kevora.ini" inside `folder` from now on instead of the
    /// platform's place (used by tests and portable setups).
    static void setSharedFolder(const QString& folder);

    QCoro::Task<std::optional<QString>> text(QString key) const;
    QCoro::Task<std::optional<QStringList>> textList(QString key) const;
    QCoro::Task<void> setText(QString key, QString value) const;
    QCoro::Task<void> setTextList(QString key, QStringList value) const;
    QCoro::Task<void> remove(QString key) const;

    std::optional<QString> textNow(const QString& key) const;
    std::optional<QStringList> textListNow(const QString& key) const;
    void setTextNow(const QString& key, const QString& value) const;
    void setTextListNow(const QString& key, const QStringList& value) const;
    void removeNow(const QString& key) const;

private:
    explicit PreferenceStore(std::optional<QString> iniFile);

    std::unique_ptr<QSettings> open() const;
    std::optional<QVariant> read(const QString& key) const;
    void write(const QString& key, const std::optional<QVariant>& value) const;

    std::optional<QString> m_iniFile; ///< none: the platform's own store
};

} // namespace kevora

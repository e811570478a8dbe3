#include "core/store/preference_store.h"

#include "core/store/store_worker.h"
#include "core/store/store_write_guard.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

std::optional<QString>& sharedIniFile() {
    static std::optional<QString> file;
    return file;
}

void checkStatus(const QSettings& settings) {
    switch (settings.status()) {
    case QSettings::NoError:
        return;
    case QSettings::AccessError:
        throw PreferenceStoreError("The settings could not be accessed.");
    case QSettings::FormatError:
        throw PreferenceStoreError("The settings file is damaged.");
    }
}

} // namespace

PreferenceStore::PreferenceStore(std::optional<QString> iniFile)
    : m_iniFile(std::move(iniFile)) {}

PreferenceStore PreferenceStore::shared() {
    return PreferenceStore(sharedIniFile());
}

void PreferenceStore::setSharedFolder(const QString& folder) {
    sharedIniFile() = folder + u"/kevora.ini"_s;
}

std::unique_ptr<QSettings> PreferenceStore::open() const {
    if (m_iniFile)
        return std::make_unique<QSettings>(*m_iniFile, QSettings::IniFormat);
#ifdef _WIN32
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, u"kevora"_s,
                                       u"kevora"_s);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, u"kevora"_s,
                                       u"kevora"_s);
#endif
}

std::optional<QVariant> PreferenceStore::read(const QString& key) const {
    const std::unique_ptr<QSettings> settings = open();
    checkStatus(*settings);
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key);
}

void PreferenceStore::write(const QString& key, const std::optional<QVariant>& value) const {
    const std::unique_ptr<QSettings> settings = open();
    checkStatus(*settings);
    // The file is replaced whole, by a new one renamed over it: a writer killed at any moment
    // leaves the old values or the new ones, never a part of the file.
    settings->setAtomicSyncRequired(true);
    const StoreWriteGuard guard(settings->fileName());
    if (value)
        settings->setValue(key, *value);
    else
        settings->remove(key);
    settings->sync();
    checkStatus(*settings);
}

std::optional<QString> PreferenceStore::textNow(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() != QMetaType::QString)
        throw PreferenceStoreError("A stored setting is not a text.");
    return value->toString();
}

std::optional<QStringList> PreferenceStore::textListNow(const QString& key) const {
    const std::optional<QVariant> value = read(key);
    if (!value)
        return std::nullopt;
    // A one-element list can come back as a plain text, depending on the store's format.
    if (value->typeId() != QMetaType::QStringList && value->typeId() != QMetaType::QString)
        throw PreferenceStoreError("A stored setting is not a list of texts.");
    return value->toStringList();
}

void PreferenceStore::setTextNow(const QString& key, const QString& value) const {
    write(key, QVariant(value));
}

void PreferenceStore::setTextListNow(const QString& key, const QStringList& value) const {
    write(key, QVariant(value));
}

void PreferenceStore::removeNow(const QString& key) const {
    write(key, std::nullopt);
}

// The asynchronous operations hand the worker a copy of the store, taken at the call: the
// caller's store may be a temporary, and the folder it names is the one in force at the call.

QCoro::Task<std::optional<QString>> PreferenceStore::text(QString key) const {
    return StoreWorker::run([store = *this, key] { return store.textNow(key); });
}

QCoro::Task<std::optional<QStringList>> PreferenceStore::textList(QString key) const {
    return StoreWorker::run([store = *this, key] { return store.textListNow(key); });
}

QCoro::Task<void> PreferenceStore::setText(QString key, QString value) const {
    return StoreWorker::run([store = *this, key, value] { store.setTextNow(key, value); });
}

QCoro::Task<void> PreferenceStore::setTextList(QString key, QStringList value) const {
    return StoreWorker::run([store = *this, key, value] { store.setTextListNow(key, value); });
}

QCoro::Task<void> PreferenceStore::remove(QString key) const {
    return StoreWorker::run([store = *this, key] { store.removeNow(key); });
}

} // namespace kevora

#pragma once

#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "support/store_test_await.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace kevora {

/// A fresh preference store and key folder in a temporary folder, shared by the whole process
/// while the object lives; the key found so far is forgotten.
class StorageTestEnvironment {
public:
    StorageTestEnvironment() {
        QVERIFY(m_folder.isValid());
        PreferenceStore::setSharedFolder(m_folder.path());
        setProtectionKeyFolder(keyFolder());
    }

    QString path() const { return m_folder.path(); }
    QString keyFolder() const { return m_folder.filePath(QStringLiteral("keys")); }
    QString keyFile() const { return keyFolder() + QStringLiteral("/protected-values.key"); }

    /// Points the shared store where nothing can be written: a plain file stands where its folder
    /// should be, which stops every user, root included.
    void blockStore() const {
        const QString blocked = m_folder.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        PreferenceStore::setSharedFolder(blocked);
    }

    /// The INI file behind the store, read and written directly as another program would.
    std::unique_ptr<QSettings> settings() const {
        return std::make_unique<QSettings>(m_folder.filePath(QStringLiteral("kevora.ini")),
                                           QSettings::IniFormat);
    }

private:
    QTemporaryDir m_folder;
};

/// Whether `text` has the stored form of a protected value: standard Base64, padded, nothing else.
inline bool isProtectedForm(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(?:[A-Za-z0-9+/]{4})+$|"
                       "^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)$"));
    return form.match(text).hasMatch();
}

/// JSON text written with single quotes, for readable fixtures: every ' becomes ".
inline QString jsonText(QStringView singleQuoted) {
    return singleQuoted.toString().replace(u'\'', u'"');
}

} // namespace kevora

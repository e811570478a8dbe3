/*
 * Supplies the data rows and the round-trip check that test classes call from their own slots: the
 * row functions from a "_data" slot, the check from the slot itself. The column names "plain" and
 * "stored" must match the QFETCH names there. The key given to addUnopenableRows must be the one
 * unprotect will use, or the damaged rows would be refused for the wrong key and not for their
 * damage.
 */
#pragma once

#include "core/secrets/protected_value.h"
#include "core/secrets/protected_value_cipher.h"
#include "core/secrets/protected_value_key.h"
#include "support/store_test_await.h"
#include "support/store_test_environment.h"

#include <QCoroTask>
#include <QTest>

// Checks shared by the keyring and key-file runs: whichever place holds the key, protected values
// must behave the same.
namespace kevora::protected_value_cases {

inline void addRoundTripRows() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString();
    QTest::newRow("account json") << QStringLiteral(
        "{\"serverUrl\":\"http://a.example:8080\",\"username\":\"u\",\"password\":\"p&#+ %\"}");
    QTest::newRow("blanks around and inside") << QStringLiteral("  two  words \t\n");
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë 東京 🎬 Ω");
    // A decoder that takes U+FEFF for a marker would drop it, and the text would come back one
    // character short.
    QTest::newRow("leading byte-order mark") << QStringLiteral("\uFEFFtext");
    QTest::newRow("long") << QString(100000, u'x');
}

/// protect gives padded standard Base64 that differs each time and opens to the same text.
inline void checkRoundTrip(const QString& plain) {
    const QString first = test::await(protect(plain));
    const QString second = test::await(protect(plain));
    // Cut to 80 characters so that a failure in the 100000-character row stays readable.
    QVERIFY2(isProtectedForm(first), qPrintable(first.left(80)));
    QVERIFY(first != second);
    QCOMPARE(test::await(unprotect(first)), std::optional<QString>(plain));
    QCOMPARE(test::await(unprotect(second)), std::optional<QString>(plain));
}

/// Stored texts that must not open, made from a genuine one sealed under `key`.
inline void addUnopenableRows(const ProtectedValueKey& key) {
    const QByteArray plainBytes = QByteArrayLiteral("{\"title\":\"x\"}");
    const QByteArray sealed = sealWithKey(key, plainBytes);
    QByteArray flipped = sealed;
    // Flips the lowest bit of the middle byte. The length stays the same and the Base64 stays
    // valid, so the refusal has to come from opening the sealed bytes.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    const QByteArray foreign = sealWithKey(ProtectedValueKey::random(), plainBytes);
    // 0xC3 starts a two-byte sequence that 0x28 cannot continue. The key is right, so these bytes
    // unseal and only the decoding to text can refuse them.
    const QByteArray notUtf8 = sealWithKey(key, QByteArray("\xC3\x28\xFF", 3));
    const QString genuine = QString::fromLatin1(sealed.toBase64());

    QTest::addColumn<QString>("stored");
    QTest::newRow("one bit changed") << QString::fromLatin1(flipped.toBase64());
    QTest::newRow("cut short") << QString::fromLatin1(sealed.first(sealed.size() - 1).toBase64());
    QTest::newRow("sealed under another key") << QString::fromLatin1(foreign.toBase64());
    QTest::newRow("not UTF-8 inside") << QString::fromLatin1(notUtf8.toBase64());
    // Needs a genuine text that ends in '='. With a sealed length divisible by three there would
    // be no padding to remove and the row would open, so take care when changing the length of
    // plainBytes.
    QTest::newRow("padding removed") << QString(genuine).remove(u'=');
    QTest::newRow("line break inside") << genuine.left(8) + u'\n' + genuine.mid(8);
    QTest::newRow("URL-safe alphabet") << u'-' + genuine.mid(1);
    QTest::newRow("not Base64") << QStringLiteral("hello world!");
    QTest::newRow("non-ASCII") << QStringLiteral("QUJDRA==é");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("JSON array") << QStringLiteral("[1,2]");
}

inline void addPlainJsonRows() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("object") << QStringLiteral("{\"title\":\"a\"}");
    QTest::newRow("blanks first") << QStringLiteral("  \t\r\n{\"title\":\"a\"}");
    // Broken JSON still comes back as it is: the opening brace after any blanks is what these rows
    // share, while the array among the unopenable rows gives no value.
    QTest::newRow("damaged object") << QStringLiteral("{not json");
}

} // namespace kevora::protected_value_cases

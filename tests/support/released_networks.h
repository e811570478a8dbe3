#pragma once

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTest>

namespace kevora::test {

/// Waits until every network manager of a client that was let go has gone. A client given up
/// while Qt's network thread still held one of its requests keeps its manager until that thread
/// is free again; a test that ends first leaves Qt's request objects behind, which the leak
/// checker reports.
[[nodiscard]] inline bool waitForReleasedNetworks() {
    return QTest::qWaitFor(
        [] {
            return QCoreApplication::instance()->findChildren<QNetworkAccessManager*>().isEmpty();
        },
        60000);
}

} // namespace kevora::test

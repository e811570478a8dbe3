#pragma once

// What the secrets check and its driver agree on.

#include <QString>

namespace kevora::test {

/// The account's password. Its letters and digits stay the same in every encoding, and the
/// characters around them make percent-encoding, JSON and UTF-16 forms differ from it.
inline QString secretPassword() {
    return QStringLiteral("Kx9Qz3Ty8 s&cr#t+é");
}

inline QString secretUsername() {
    return QStringLiteral("viewer");
}

/// The logo of the channel: an address where nothing answers, so that the screens showing it
/// meet a failing image, which must not be reported with its address.
inline QString failingLogo() {
    return QStringLiteral("http://127.0.0.1:1/logo-that-fails.png");
}

/// The line the driver prints once every step has run, before it lets its windows and files go;
/// it then waits for a line on its standard input.
inline constexpr const char* stepsDoneLine = "steps done, files may be scanned";

} // namespace kevora::test

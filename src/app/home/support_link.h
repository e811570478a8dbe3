#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QQmlEngine;

namespace kevora {

/// The support chat link of the home screen's "Contact Us": built in at compile time
/// (KEVORA_SUPPORT_CHAT_URL) and overridable per user through the preference store.
class SupportLink {
public:
    /// The preference key whose text, when present and not blank, replaces the built-in link.
    static QString preferenceKey();
    /// The link compiled into the app.
    static QString builtIn();
    /// The link in force: the user's override, or the built-in one.
    static QCoro::Task<QString> current();
    /// Asks the URL launcher of `engine` to open the link in force. A link that is not an
    /// absolute URL, a missing launcher or a launcher that fails end it silently.
    static void open(QQmlEngine* engine);
};

} // namespace kevora

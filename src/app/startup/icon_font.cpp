#include "app/startup/icon_font.h"

#include <QFontDatabase>
#include <QtConcurrent/QtConcurrentRun>
#include <mutex>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

struct Registration {
    std::once_flag once;
    QString family;
};

Registration& registration() {
    static Registration registered;
    return registered;
}

} // namespace

void IconFont::registerInBackground() {
    // The worker holds the once-flag while it adds the font: a use on this thread meanwhile
    // waits for it instead of adding the font a second time.
    // Nothing waits on the future: ensureRegistered() does.
    static QFuture<void> running = QtConcurrent::run([] { ensureRegistered(); });
}

QString IconFont::ensureRegistered() {
    Registration& registered = registration();
    std::call_once(registered.once, [&registered] {
        const int id =
            QFontDatabase::addApplicationFont(u":/Kevora/fonts/MaterialIcons-Regular.ttf"_s);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        registered.family = families.isEmpty() ? u"Material Icons"_s : families.first();
    });
    return registered.family;
}

} // namespace kevora

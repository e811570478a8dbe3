// A process that changes the local store without pause, one kind of change over and over, until
// it is killed: kevora_store_writer <store folder> <key folder>
// <save|toggle|recent|resume|logout>.
// It prints "ready" once the first change is written.
// With the kind "quit" it asks for one change of each kind (save of account B, toggle, recent add
// of URL A, resume place at 600) and quits at once, without waiting for any of them.
#include "core/personal/account_storage.h"
#include "core/personal/favorites.h"
#include "core/personal/recent_history.h"
#include "core/personal/resume_positions.h"
#include "core/secrets/protected_value.h"
#include "core/store/preference_store.h"
#include "store_kill_values.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<> change(const QString& kind, int round) {
    using namespace kevora;
    using namespace kevora::test;
    if (kind == u"save")
        co_await Storage::save(round % 2 == 0 ? accountA() : accountB());
    else if (kind == u"toggle")
        co_await Favorites::toggle(toggledFavorite());
    else if (kind == u"recent")
        co_await RecentHistory::add(u"Channel"_s, round % 2 == 0 ? recentUrlA() : recentUrlB(),
                                    u"http://logo/1.png"_s);
    else if (kind == u"resume")
        co_await ResumePositions::leave(resumeAccount(), movedResumeItem(),
                                        round % 2 == 0 ? 600 : 900, 7200);
    else if (round % 2 == 0)
        co_await Storage::save(accountA());
    else
        co_await Storage::clear();
}

QCoro::Task<> changeForever(QString kind) {
    for (int round = 0;; ++round) {
        try {
            co_await change(kind, round);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "change failed: %s\n", error.what());
            QCoreApplication::exit(2);
            co_return;
        }
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: kevora_store_writer <store folder> <key folder> <kind>\n", stderr);
        return 1;
    }
    kevora::PreferenceStore::setSharedFolder(QString::fromLocal8Bit(argv[1]));
    kevora::setProtectionKeyFolder(QString::fromLocal8Bit(argv[2]));
    const QString kind = QString::fromLocal8Bit(argv[3]);
    if (kind == u"quit") {
        // Left running: the application's end has to finish them.
        using namespace kevora::test;
        const QCoro::Task<> saving = kevora::Storage::save(accountB());
        const QCoro::Task<bool> toggling = kevora::Favorites::toggle(toggledFavorite());
        const QCoro::Task<> adding =
            kevora::RecentHistory::add(u"Channel"_s, recentUrlA(), std::nullopt);
        const QCoro::Task<> leaving =
            kevora::ResumePositions::leave(resumeAccount(), movedResumeItem(), 600, 7200);
        return 0;
    }
    QCoro::Task<> running;
    QTimer::singleShot(0, [&] { running = changeForever(kind); });
    return application.exec();
}

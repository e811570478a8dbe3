// Leaves a signed-in account in the preference store of the HOME it runs with, as a sign-in
// would, so that kevora starts on its home screen. The server address goes nowhere: the home
// screen asks the server nothing.
#include "core/personal/account_storage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        QCoro::waitFor(kevora::Storage::save(
            kevora::XtreamAccount(u"http://127.0.0.1:9"_s, u"bench"_s, u"bench"_s)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "storing the account failed: %s\n", error.what());
        return 1;
    }
    return 0;
}

/*
 * Supplies the texts and flags the home screen binds to, and carries out its two actions. The
 * clock text is fixed in the constructor, while the account line is built from m_account on each
 * read. Both setters store the value first and emit their change signal only when it differs, so a
 * reader woken by the signal sees the new state.
 */
#include "app/home/home_controller.h"

#include "app/common/guarded_await.h"
#include "app/home/support_link.h"
#include "core/personal/account_storage.h"

#include <QQmlEngine>
#include <array>

using namespace Qt::StringLiterals;

namespace kevora {
namespace {

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

HomeController::HomeController(QObject* parent)
    : QObject(parent)
    , m_clock(clockText(QDateTime::currentDateTime())) {}

void HomeController::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
}

QString HomeController::accountLine() const {
    // Full Unicode case mapping: "ß" becomes "SS", "é" becomes "É".
    return u"Logged in : "_s + m_account.username().toUpper();
}

QString HomeController::clockText(const QDateTime& at) {
    // English month names whatever the system's language.
    static constexpr std::array<char16_t[4], 12> kMonths{
        u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
        u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec",
    };
    // Needs a valid date: an invalid QDate has month 0, and the month index below would make at()
    // throw.
    const QDate date = at.date();
    const QTime time = at.time();
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u"   "_s +
           QString::fromUtf16(kMonths.at(date.month() - 1)) + u' ' + QString::number(date.day()) +
           u", "_s + QString::number(date.year());
}

void HomeController::logOut() {
    if (m_loggingOut)
        return;
    setLoggingOut(true);
    // Navigation follows only while the screen is still there.
    guardedAwait(this, Storage::clear(), [this](TaskOutcome<void> cleared) {
        // Lowered before the outcome is looked at, so that log-out can be tried again after a
        // failed clear.
        setLoggingOut(false);
        if (cleared.succeeded())
            Q_EMIT loggedOut();
    });
}

void HomeController::contactUs() {
    SupportLink::open(qmlEngine(this));
}

void HomeController::setLoggingOut(bool loggingOut) {
    if (loggingOut == m_loggingOut)
        return;
    m_loggingOut = loggingOut;
    Q_EMIT loggingOutChanged();
}

} // namespace kevora

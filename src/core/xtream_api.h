#pragma once
// TEMPORARY stand-in until the Xtream client lands.
#include "core/xtream_account.h"
#include <QJsonObject>
#include <qcoro/qcorotask.h>
namespace kevora {
class XtreamApi {
public:
    explicit XtreamApi(XtreamAccount account) : m_account(std::move(account)) {}
    QCoro::Task<QJsonObject> authenticate() const { co_return QJsonObject(); }
private:
    XtreamAccount m_account;
};
} // namespace kevora

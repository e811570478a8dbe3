#pragma once

#include "core/http_answer.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <memory>

namespace kevora {

/// GETs the URL with the client's default settings and gives the complete answer, whatever its
/// status. Throws TransportError when no complete answer arrives within timeLimit of the request
/// (the exchange is then abandoned), when the server cannot be reached or the exchange breaks
/// off, and for every other failure, e.g. a URL without a host. The network manager is shared so
/// that it outlives the fetch even if its owner goes away meanwhile.
QCoro::Task<HttpAnswer> fetchComplete(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                      std::chrono::milliseconds timeLimit);

} // namespace kevora

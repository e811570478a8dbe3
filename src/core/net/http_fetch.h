#pragma once

#include "core/async/abandon_signal.h"
#include "core/net/http_answer.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <memory>

namespace kevora {

/// GETs the URL with the client's default settings and gives the complete answer, whatever its
/// status. Throws TransportError when no complete answer arrives within timeLimit of the request
/// (the exchange is then abandoned), when the server cannot be reached or the exchange breaks
/// off, when the body outgrows sizeLimit or its Content-Length says it will, and for every other
/// failure, e.g. a URL without a host. Memory stays bounded by sizeLimit whatever the server
/// claims or sends. When `abandon` is given and fires, the exchange is aborted and the call throws
/// TransportError of kind other. The network manager is shared so that it outlives the fetch even
/// if its owner goes away meanwhile; let it go with releaseNetwork.
QCoro::Task<HttpAnswer> fetchComplete(std::shared_ptr<QNetworkAccessManager> network, QUrl url,
                                      std::chrono::milliseconds timeLimit,
                                      qsizetype sizeLimit = maxAnswerBodySize,
                                      std::shared_ptr<const AbandonSignal> abandon = {});

/// Lets a manager used by fetchComplete go without blocking the calling thread: one that gave up
/// an exchange before its headers had ended is destroyed only once Qt's network thread is free
/// again (or with the application), since destroying it while that thread is busy waits five
/// seconds for it.
void releaseNetwork(QNetworkAccessManager* network);

} // namespace kevora

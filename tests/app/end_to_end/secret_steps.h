#pragma once

#include "core/catalogue/catalogue_values.h"
#include "core/xtream/xtream_account.h"
#include "support/app/app_window.h"
#include "support/media/test_streams.h"

#include <QString>
#include <functional>
#include <vector>

namespace kevora::test {

/// What the steps share: the app's window, the loopback server with its test streams, the account
/// signed in with and a live channel of it.
struct SecretStepContext {
    AppWindow& app;
    TestStreams& streams;
    XtreamAccount account;
    StreamItem channel;
};

/// One thing a user does that handles the password or a stream address carrying it. `run` gives
/// an empty text when the step went as it should, else what went wrong, without any value.
struct SecretStep {
    const char* name;
    std::function<QString(SecretStepContext&)> run;
};

/// Every step, in the order the driver runs them: the one place to add what a new screen does
/// with the account or a stream address.
const std::vector<SecretStep>& secretSteps();

} // namespace kevora::test

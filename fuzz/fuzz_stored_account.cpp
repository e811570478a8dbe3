// The stored account, read from any bytes: only FormatError may stop the read, and an account
// read is stored the same way each time it is written. (A lone surrogate written as an escape
// reads as itself but is written as "?", as every text of the account is turned into UTF-8,
// also for the requests: after one write the account stays as it is.)
#include "core/errors/format_error.h"
#include "core/xtream/xtream_account.h"
#include "fuzz_stored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const kevora::XtreamAccount account =
            kevora::XtreamAccount::fromJson(kevora::fuzz::bytesOf(data, size));
        const QByteArray written = account.toJson();
        kevora::fuzz::expectSame(kevora::XtreamAccount::fromJson(written).toJson() == written);
    } catch (const kevora::FormatError&) {
    }
    return 0;
}

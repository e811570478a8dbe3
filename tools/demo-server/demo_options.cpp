/*
 * Turns the command line into a DemoOptions value. parseDemoOptions() declares the options, lets
 * QCommandLineParser read the arguments and then checks the values one by one, stopping at the
 * first bad one with a message for the user. The small parsers above it each take one text form
 * and give nothing when it doesn't fit, which leaves the wording of the error to the caller.
 */
#include "demo_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kevora::demo {
namespace {

// Both bounds are included. Text that is no number and numbers too large for a qint64 fail through
// ok.
std::optional<qint64> wholeNumber(const QString& text, qint64 min, qint64 max) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return value;
}

// "+02:00", "-0530", "+9": hours from UTC with optional minutes.
std::optional<int> offsetSeconds(const QString& text) {
    // The colon is optional and the hours may have one digit: "+930" first tries 93 as hours,
    // finds too few digits left and settles on 9:30. Results are in seconds, so "+02:00" is 7200
    // and "-0530" is -19800.
    static const QRegularExpression form(u"^([+-])(\\d{1,2})(?::?(\\d{2}))?$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return match.captured(1) == u"-" ? -seconds : seconds;
}

QString defaultCacheFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(u"kevora-demo-server"_s);
}

} // namespace

// Units are powers of 1024 in either case: "48M" is 48 << 20 = 50331648 bytes. Zero is accepted.
std::optional<qint64> parseByteSize(const QString& text) {
    static const QRegularExpression form(u"^(\\d+)([KMG]?)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = match.captured(1).toLongLong(&ok);
    const QString unit = match.captured(2).toUpper();
    const int shift = unit == u"K" ? 10 : unit == u"M" ? 20 : unit == u"G" ? 30 : 0;
    // Checks before shifting, so the result is at most 2^50 and can't overflow: with G the number
    // may be up to 2^20, without a unit up to 2^50.
    if (!ok || number > (qint64(1) << (50 - shift)))
        return std::nullopt;
    return number << shift;
}

// Line rates count bits in steps of 1000, unlike the sizes above: "20mbit" is 20 * 1000 * 1000 / 8
// = 2500000 bytes per second. A bare number is already in bytes.
std::optional<double> parseSendingRate(const QString& text) {
    static const QRegularExpression form(u"^(\\d+(?:\\.\\d+)?)\\s*(kbit|mbit)?$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    const double bytesPerSecond = unit == u"kbit"   ? number * 1000 / 8
                                  : unit == u"mbit" ? number * 1000 * 1000 / 8
                                                    : number;
    // The smallest rate is one byte per second, so a rate of 0 is refused rather than taken to
    // mean no limit.
    if (!(bytesPerSecond >= 1))
        return std::nullopt;
    return bytesPerSecond;
}

// Tries the fixed forms first and the system's time zone names last. An offset out of range, such
// as "+15:00", is not refused at once but goes on to the name lookup, which decides.
std::optional<QTimeZone> parseTimeZone(const QString& text) {
    if (text == u"UTC")
        return QTimeZone(0);
    if (const std::optional<int> offset = offsetSeconds(text))
        return QTimeZone(*offset);
    const QTimeZone named(text.toUtf8());
    if (!named.isValid())
        return std::nullopt;
    return named;
}

// The arguments must start with the program's name, as those of QCoreApplication do, because the
// parser skips the first one. The error text is written only when nothing is returned.
std::optional<DemoOptions> parseDemoOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Serves a sample Xtream Codes player API with test streams on 127.0.0.1, for trying "
        "Kevora without a subscription and for tests. The first line of output names the server "
        "address and the demo account."_s);
    parser.addHelpOption();
    // Has no default value here, so the code below asks isSet() first and otherwise leaves the
    // port as DemoOptions starts it.
    const QCommandLineOption port(u"port"_s, u"Listen on this port (default: a free one)."_s,
                                  u"PORT"_s);
    const QCommandLineOption username(
        u"username"_s, u"The demo account's user name (default: demo)."_s, u"NAME"_s, u"demo"_s);
    const QCommandLineOption password(u"password"_s,
                                      u"The demo account's password (default: kevora-demo)."_s,
                                      u"PASSWORD"_s, u"kevora-demo"_s);
    // The default is given as text and so passes through the same range check as a value from the
    // user.
    const QCommandLineOption items(u"items"_s,
                                   u"Items per section: channels, movies and series (default "
                                   "40; e.g. 100000 for benchmarks)."_s,
                                   u"N"_s, u"40"_s);
    const QCommandLineOption cache(u"cache"_s,
                                   u"Folder for the generated test streams (default: "_s +
                                       defaultCacheFolder() + u")."_s,
                                   u"FOLDER"_s, defaultCacheFolder());
    const QCommandLineOption slow(u"slow"_s, u"Wait this many milliseconds before every answer."_s,
                                  u"MS"_s);
    // Options without a value name are plain switches: only isSet() is read for them, at the end
    // of this function.
    const QCommandLineOption htmlErrors(
        u"html-errors"_s, u"Send error answers (401, 404) as HTML pages, as web servers do."_s);
    const QCommandLineOption emptyArrays(
        u"empty-objects-as-arrays"_s,
        u"Send empty objects of series details as [], as PHP panels often do."_s);
    const QCommandLineOption closeAfterReply(u"close-after-reply"_s,
                                             u"Close the connection after every answer."_s);
    const QCommandLineOption guideZone(
        u"guide-zone"_s,
        u"Write the guide's start and end texts (and the server's time) in this time zone, as a "
        "panel abroad does: an IANA id such as Europe/Berlin, UTC, or an offset such as +02:00 "
        "(default: this machine's zone). The guide's Unix time stamps stay absolute."_s,
        u"ZONE"_s);
    const QCommandLineOption cutSections(
        u"cut-sections-after"_s,
        u"End every whole-section list answer (no category asked) after this many bytes of its "
        "body, mid-list, as panels that run out of memory do: a number of bytes, or with K, M "
        "or G (e.g. 48M)."_s,
        u"SIZE"_s);
    const QCommandLineOption rate(
        u"rate"_s,
        u"Send player API answers no faster than this, all together, as over a slow line: bytes "
        "per second, or a number followed by kbit or mbit (e.g. 20mbit)."_s,
        u"RATE"_s);
    const QCommandLineOption failingChannels(
        u"failing-channels"_s,
        u"Add the live category \"Test · Failing streams\": channels whose streams are gone "
        "(404), refused (403), no video, or break off twice and then play."_s);
    const QCommandLineOption logPictures(
        u"log-pictures"_s,
        u"Print the path of every picture asked for (logos, posters, covers, stills) to the "
        "standard error stream, one a line, for benchmarks that count what a client fetches."_s);
    // An option missing from this list is unknown to the parser, and using it would end the
    // program. A new one therefore needs its declaration, an entry here and a read below.
    parser.addOptions({port, username, password, items, cache, slow, htmlErrors, emptyArrays,
                       closeAfterReply, guideZone, logPictures, cutSections, rate,
                       failingChannels});
    // Exits for --help and for unknown options, with the reason.
    parser.process(arguments);

    DemoOptions options;
    if (parser.isSet(port)) {
        const auto value = wholeNumber(parser.value(port), 1, 65535);
        if (!value) {
            error = u"--port needs a number from 1 to 65535."_s;
            return std::nullopt;
        }
        // The range check above makes the value fit 16 bits.
        options.port = quint16(*value);
    }
    // Read without isSet(), since the default stands in when the option is absent. The upper bound
    // also makes the count fit an int.
    const auto count = wholeNumber(parser.value(items), 1, 10'000'000);
    if (!count) {
        error = u"--items needs a number from 1 to 10000000."_s;
        return std::nullopt;
    }
    options.items = int(*count);
    if (parser.isSet(slow)) {
        const auto value = wholeNumber(parser.value(slow), 0, 600'000);
        if (!value) {
            error = u"--slow needs a number of milliseconds from 0 to 600000."_s;
            return std::nullopt;
        }
        options.slow = std::chrono::milliseconds(*value);
    }
    if (parser.isSet(guideZone)) {
        const std::optional<QTimeZone> zone = parseTimeZone(parser.value(guideZone));
        if (!zone) {
            error = u"--guide-zone needs a time zone such as Europe/Berlin, UTC or an offset such "
                    "as +02:00."_s;
            return std::nullopt;
        }
        options.zone = *zone;
    }
    if (parser.isSet(cutSections)) {
        options.cutSectionsAfter = parseByteSize(parser.value(cutSections));
        // Tests whether there is a value, not whether it is zero: a size of 0 passes and is kept
        // as a limit. The rate below is stored and checked in the same way.
        if (!options.cutSectionsAfter) {
            error = u"--cut-sections-after needs a size such as 50000000 or 48M."_s;
            return std::nullopt;
        }
    }
    if (parser.isSet(rate)) {
        options.bytesPerSecond = parseSendingRate(parser.value(rate));
        if (!options.bytesPerSecond) {
            error = u"--rate needs a rate such as 2500000 (bytes per second) or 20mbit."_s;
            return std::nullopt;
        }
    }
    options.username = parser.value(username);
    options.password = parser.value(password);
    // The defaults are not empty, so this only catches an empty text given on purpose, such as
    // --username "".
    if (options.username.isEmpty() || options.password.isEmpty()) {
        error = u"The user name and the password must not be empty."_s;
        return std::nullopt;
    }
    // Taken as given; whether the folder exists or can be written to is not looked at here.
    options.cacheFolder = parser.value(cache);
    options.htmlErrors = parser.isSet(htmlErrors);
    options.emptyObjectsAsArrays = parser.isSet(emptyArrays);
    options.closeAfterReply = parser.isSet(closeAfterReply);
    options.failingChannels = parser.isSet(failingChannels);
    options.logPictures = parser.isSet(logPictures);
    return options;
}

} // namespace kevora::demo

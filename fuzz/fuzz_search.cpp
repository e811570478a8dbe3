// Search keys and the row filter on any bytes. The first line is the query, the other lines are
// names: the keys equal what QString::toLower() gives, and the filter picks exactly the rows whose
// key holds the query's key.
#include "core/catalogue/stream_items.h"
#include "core/search/search_key.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // QString::fromUtf8 drops a leading byte order mark; a name is text as the server sent it and
    // its key keeps the mark like any other character, so the reference decodes it too.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QByteArray byQt =
        QString(utf8(QByteArrayView(input.data(), qsizetype(input.size())))).toLower().toUtf8();
    if (kevora::searchKeyOf(input) != std::string_view(byQt.constData(), std::size_t(byQt.size())))
        __builtin_trap();

    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from <= input.size();) {
        std::size_t end = input.find('\n', from);
        if (end == std::string_view::npos)
            end = input.size();
        lines.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    const std::string queryKey = kevora::searchKeyOf(lines.front());
    kevora::StreamItems::Builder builder;
    for (std::size_t i = 1; i < lines.size(); ++i)
        builder.addView({std::int64_t(i), lines[i], std::nullopt, "", "live", std::nullopt});
    const kevora::StreamItems items = std::move(builder).finish();

    std::vector<std::uint32_t> expected;
    for (std::size_t row = 0; row < items.size(); ++row) {
        if (kevora::searchKeyOf(items.name(row)).find(queryKey) != std::string::npos)
            expected.push_back(std::uint32_t(row));
    }
    if (kevora::matchingRows(items, queryKey) != expected)
        __builtin_trap();
    return 0;
}

#pragma once

#include <QByteArray>

namespace kevora::bench {

enum class SectionShape { live, vod };

/// A list answer of `count` items as real panels send it: the members of the recorded answers
/// in their order, ids and numbers sometimes as text, names in several scripts, URLs with "\/"
/// escapes, some "\u" escapes and nulls. The same arguments always give the same bytes.
QByteArray generateSectionAnswer(SectionShape shape, int count);

} // namespace kevora::bench

/*
 * Presents a shared list of catalogue items through the filtering base class, which keeps the
 * indices that rowsPassing() returns. Shown rows are mapped back to list positions with entryOf()
 * before the list is read.
 */
#include "app/catalogue/stream_list_model.h"

using namespace Qt::StringLiterals;

namespace kevora {

StreamListModel::StreamListModel(QObject* parent)
    : FilteredListModel(parent) {}

void StreamListModel::setList(StreamList list) {
    m_list = std::move(list);
    refilter();
}

std::vector<std::uint32_t> StreamListModel::rowsPassing(const QString& query) const {
    // Before the first setList() there is nothing to point at, so no row is shown.
    if (!m_list)
        return {};
    return matchingRows(*m_list, searchKeyOf(query.toStdString()));
}

StreamItemValue StreamListModel::item(int row) const {
    if (!isRow(row))
        return {};
    return StreamItemValue((*m_list)[entryOf(row)]);
}

QVariant StreamListModel::rowData(int shown, int role) const {
    const std::size_t row = entryOf(shown);
    // The length is passed along because a string_view need not end in a null character.
    const auto text = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };
    switch (role) {
    case NameRole:
        return text(m_list->name(row));
    case IconRole:
        return text(m_list->icon(row).value_or(std::string_view()));
    default:
        return {};
    }
}

QHash<int, QByteArray> StreamListModel::roleNames() const {
    return {{NameRole, "name"}, {IconRole, "icon"}};
}

} // namespace kevora

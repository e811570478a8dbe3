#include "app/catalogue/stream_list_model.h"

using namespace Qt::StringLiterals;

namespace kevora {

StreamListModel::StreamListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void StreamListModel::setList(StreamList list) {
    m_list = std::move(list);
    refilter();
}

void StreamListModel::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    refilter();
    Q_EMIT queryChanged();
}

void StreamListModel::refilter() {
    const int before = rowCount();
    beginResetModel();
    if (m_list)
        m_rows = matchingRows(*m_list, searchKeyOf(m_query.toStdString()));
    else
        m_rows.clear();
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

StreamItemValue StreamListModel::item(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return StreamItemValue((*m_list)[m_rows[std::size_t(row)]]);
}

int StreamListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StreamListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const std::size_t row = m_rows[std::size_t(index.row())];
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

#pragma once

// The screens' requests and list models read without a window: whether a request has settled,
// and what a category list shows.
#include "app/catalogue/category_list_model.h"
#include "app/common/screen_request.h"

#include <QStringList>
#include <QTest>

namespace kevora::test {

/// Whether the request stops loading (ready or failed) within ten seconds.
inline bool settles(const ScreenRequest& request) {
    return QTest::qWaitFor([&] { return request.state() != ScreenRequest::State::Loading; }, 10000);
}

/// The labels the category list shows, in order.
inline QStringList shownLabels(const CategoryListModel& model) {
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row)
        labels.append(model.index(row, 0).data(CategoryListModel::LabelRole).toString());
    return labels;
}

} // namespace kevora::test

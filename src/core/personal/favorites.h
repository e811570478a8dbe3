#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QString>
#include <vector>

namespace kevora {

class PreferenceStore;

/// The favorites list: catalogue items the user marked, oldest first, kept in plain JSON under
/// "favorites_v1" in the preference store. Every operation reads the whole list; a change writes it
/// back whole. The work runs on the store worker, one operation after another in the order they
/// were called, so two quick toggles both land.
class Favorites {
public:
    Favorites() = delete;

    /// The favorites in stored order; empty when none was ever stored. One entry that cannot be
    /// read fails the whole read with FormatError.
    static QCoro::Task<std::vector<StreamItem>> all();

    /// Adds the item at the end when no favorite has its type and id, otherwise removes every
    /// favorite that has them. Gives true when the item was added. A list that cannot be read
    /// fails the call and is not written.
    static QCoro::Task<bool> toggle(StreamItem item);

private:
    static std::vector<StreamItem> _readAll(const PreferenceStore& store);
    static bool _toggleNow(const PreferenceStore& store, StreamItem item);

    /// The identity of a favorite: its type, ":" and its id in decimal ("movie:17").
    static QString _itemKey(const StreamItem& item);
    static QByteArray _itemToJson(const StreamItem& item);
    static StreamItem _itemFromJson(QByteArrayView json);
};

} // namespace kevora

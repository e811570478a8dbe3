#pragma once

#include "core/catalogue/catalogue_values.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// One whole catalogue item as QML hands it on: to the player, the favorites, the guide or the
/// series details. QML reads what it shows; C++ takes the item back with item().
class StreamItemValue {
    Q_GADGET
    QML_VALUE_TYPE(streamItem)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    /// The logo or poster address as the server gave it; empty when it gave none.
    Q_PROPERTY(QString icon READ icon CONSTANT)
    /// "live", "movie" or "series".
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)

public:
    StreamItemValue() = default;
    explicit StreamItemValue(StreamItem item)
        : m_item(std::move(item))
        , m_valid(true) {}

    qint64 id() const { return m_item.id; }
    QString name() const { return QString::fromStdString(m_item.name); }
    QString icon() const { return QString::fromStdString(m_item.icon.value_or(std::string())); }
    QString type() const { return QString::fromStdString(m_item.type); }
    bool isValid() const { return m_valid; }
    const StreamItem& item() const { return m_item; }

    friend bool operator==(const StreamItemValue&, const StreamItemValue&) = default;

private:
    StreamItem m_item;
    bool m_valid = false;
};

} // namespace kevora

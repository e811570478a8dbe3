#pragma once

#include "app/common/vector_list_model.h"
#include "core/guide/epg_entry.h"

#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <functional>
#include <vector>

namespace kevora {

/// The programmes of a channel's guide as the guide screen shows them, in the order received:
/// title, description, start and end as the viewer's clock shows them, and whether the programme
/// is on air. "On air" is judged when a card asks for it, that is when the card is built; it is
/// not updated later.
class GuideEntryModel : public VectorListModel<EpgEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A GuideSource makes the model of its guide")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1, ///< "title"
        DescriptionRole,              ///< "description": empty when the server gave none
        StartTextRole,                ///< "startText": "HH:MM" in local time; empty for none
        EndTextRole,                  ///< "endText": the same for the end
        OnAirRole,                    ///< "onAir": strictly after the start and before the end
    };
    Q_ENUM(Role)

    /// Microseconds since the Unix epoch, now.
    using Clock = std::function<std::int64_t()>;

    explicit GuideEntryModel(QObject* parent = nullptr);

    void setEntries(std::vector<EpgEntry> entries) { setRows(std::move(entries)); }
    /// The clock that decides what is on air (the system clock unless a test sets its own).
    void setClock(Clock clock);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant rowData(int row, int role) const override;

private:
    Clock m_clock;
};

} // namespace kevora

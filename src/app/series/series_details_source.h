#pragma once

#include "app/common/account_value.h"
#include "app/common/screen_request.h"
#include "app/common/stream_item_value.h"
#include "app/series/episode_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The series details screen's request: the details of one series as listed (in a grid or in
/// the favorites), asked for once per screen. Once Ready it gives the name to show, the cover
/// and plot, and the episodes grouped by season.
class SeriesDetailsSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY inputsChanged)
    /// The series as listed: its id is asked for; its name stands in for an empty one.
    Q_PROPERTY(kevora::StreamItemValue series READ series WRITE setSeries NOTIFY inputsChanged)
    /// The server's name of the series, or the listed name when the server's is empty.
    Q_PROPERTY(QString name READ name NOTIFY detailsChanged)
    /// The cover's address; empty when the server gave none.
    Q_PROPERTY(QString cover READ cover NOTIFY detailsChanged)
    /// The plot; empty when the server gave none.
    Q_PROPERTY(QString plot READ plot NOTIFY detailsChanged)
    Q_PROPERTY(kevora::EpisodeListModel* model READ model CONSTANT)

public:
    explicit SeriesDetailsSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    StreamItemValue series() const { return m_series; }
    void setSeries(const StreamItemValue& series);
    QString name() const;
    QString cover() const { return m_cover; }
    QString plot() const { return m_plot; }
    EpisodeListModel* model() const { return m_model; }

Q_SIGNALS:
    void inputsChanged();
    void detailsChanged();

protected:
    void begin() override;

private:
    AccountValue m_account;
    StreamItemValue m_series;
    QString m_name;
    QString m_cover;
    QString m_plot;
    EpisodeListModel* m_model;
};

} // namespace kevora

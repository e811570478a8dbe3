/*
 * Requests one series' details and publishes them as properties and as rows of an episode model.
 * begin() needs both a valid account and a valid series, and throws before sending anything if
 * either is absent. The answer fills the texts and the model first and emits detailsChanged()
 * last, so listeners read a complete set.
 */
#include "app/series/series_details_source.h"

#include <stdexcept>

namespace kevora {

SeriesDetailsSource::SeriesDetailsSource(QObject* parent)
    : ScreenRequest(parent)
    , m_model(new EpisodeListModel(this)) {}

void SeriesDetailsSource::setAccount(const AccountValue& account) {
    if (account == m_account)
        return;
    m_account = account;
    Q_EMIT inputsChanged();
}

void SeriesDetailsSource::setSeries(const StreamItemValue& series) {
    if (series == m_series)
        return;
    m_series = series;
    Q_EMIT inputsChanged();
    // name() falls back to the listed series' name, so a new series can change it before any
    // answer arrives.
    Q_EMIT detailsChanged();
}

QString SeriesDetailsSource::name() const {
    return m_name.isEmpty() ? m_series.name() : m_name;
}

void SeriesDetailsSource::begin() {
    if (!m_account.isValid())
        throw std::invalid_argument("the series details need an account");
    if (!m_series.isValid())
        throw std::invalid_argument("the series details need a series");
    follow(m_account.client()->getSeriesInfo(m_series.id()), [this](SeriesInfo info) {
        m_name = QString::fromStdString(info.name);
        m_cover = QString::fromStdString(info.cover.value_or(std::string()));
        m_plot = QString::fromStdString(info.plot.value_or(std::string()));
        m_model->setEpisodes(std::move(info.episodes));
        Q_EMIT detailsChanged();
    });
}

} // namespace kevora

#pragma once

#include "app/common/screen_request.h"
#include "app/personal/recent_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The recent screen's request and actions: loads the recent list into `model`, newest first,
/// and loads it again after the screen has cleared it. Playing an entry again changes nothing in
/// the list.
class RecentListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    /// Whether the screen is still on its stack. A clearing that ends after the screen has gone
    /// back does not load the list again.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(kevora::RecentListModel* model READ model CONSTANT)

public:
    explicit RecentListSource(QObject* parent = nullptr);

    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    RecentListModel* model() const { return m_model; }

    /// Removes the whole list from the store, then loads it again. At any time, also while the
    /// list loads; a clearing that fails changes nothing on screen.
    Q_INVOKABLE void clear();
    /// Asks the screen to play the entry of a shown row again, through playRequested.
    Q_INVOKABLE void play(int row);

Q_SIGNALS:
    void shownChanged();
    /// The player is to open `url` under `title`. The address carries the password: hand it on,
    /// never keep or show it.
    void playRequested(const QString& title, const QString& url);

protected:
    void begin() override;

private:
    bool m_shown = true;
    RecentListModel* m_model;
};

} // namespace kevora

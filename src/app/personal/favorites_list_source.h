#pragma once

#include "app/common/account_value.h"
#include "app/common/screen_request.h"
#include "app/common/stream_item_value.h"
#include "app/personal/favorites_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The favorites screen's request and actions: loads every stored favorite into `model`, and
/// loads again after a removal made on the screen. Opening a series asks the screen for its
/// details; opening a channel or movie records it in the recent list first and then asks the
/// screen to play it.
///
/// One action at a time, and only on rows that are shown: while the list loads, or while a
/// removal or a start is being recorded, further actions are ignored, so that a quick second
/// press neither adds a removed favorite back nor starts a second player.
class FavoritesListSource : public ScreenRequest {
    Q_OBJECT
    QML_ELEMENT
    /// The signed-in account; its client builds the stream addresses.
    Q_PROPERTY(kevora::AccountValue account READ account WRITE setAccount NOTIFY accountChanged)
    /// Whether the screen is still on its stack. A step that ends after the screen has gone back
    /// neither loads again nor opens anything.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(kevora::FavoritesListModel* model READ model CONSTANT)

public:
    explicit FavoritesListSource(QObject* parent = nullptr);

    AccountValue account() const { return m_account; }
    void setAccount(const AccountValue& account);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    FavoritesListModel* model() const { return m_model; }

    /// Removes the favorite of a row, then loads the list again. A removal that fails changes
    /// nothing on screen.
    Q_INVOKABLE void remove(int row);
    /// Opens the favorite of a row: seriesChosen for a series, otherwise playRequested once the
    /// start is recorded. A start that cannot be recorded opens nothing.
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void accountChanged();
    void shownChanged();
    void seriesChosen(kevora::StreamItemValue series);
    /// The player is to open `url` under `title`. The address carries the password: hand it on,
    /// never keep or show it. `resumeKey` names a movie for resuming it; empty for a channel.
    void playRequested(const QString& title, const QString& url, const QString& resumeKey);

protected:
    void begin() override;

private:
    bool acceptsAction() const;

    AccountValue m_account;
    bool m_shown = true;
    bool m_acting = false; ///< a removal or a start is being recorded
    FavoritesListModel* m_model;
};

} // namespace kevora

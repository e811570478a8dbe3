#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kevora {

/// The transient notice at the bottom of the window: any screen shows a sentence through it, and
/// it goes away by itself after a few seconds. A new notice replaces the one shown.
class NoticeCenter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Notices)
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    /// How long a notice stays, in milliseconds, unless changed.
    static constexpr int kDefaultDuration = 4000;

    explicit NoticeCenter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    bool isShown() const { return m_shown; }
    int duration() const { return m_timer.interval(); }
    void setDuration(int milliseconds);

    /// Shows `text` from now for the full duration.
    Q_INVOKABLE void show(const QString& text);
    /// Hides the notice at once.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();
    void durationChanged();

private:
    QString m_text;
    bool m_shown = false;
    QTimer m_timer;
};

} // namespace kevora

/*
 * Holds one notice and a single-shot timer that hides it; dismissing keeps the text, so m_shown
 * alone tells visibility.
 */
#include "app/shell/notice_center.h"

namespace kevora {

NoticeCenter::NoticeCenter(QObject* parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultDuration);
    connect(&m_timer, &QTimer::timeout, this, &NoticeCenter::dismiss);
}

void NoticeCenter::setDuration(int milliseconds) {
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(milliseconds);
    Q_EMIT durationChanged();
}

void NoticeCenter::show(const QString& text) {
    m_text = text;
    m_shown = true;
    // Starting a running timer restarts it: with 4000 ms, a notice replaced after 3000 ms ends at
    // 7000 ms.
    m_timer.start();
    Q_EMIT changed();
}

void NoticeCenter::dismiss() {
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    Q_EMIT changed();
}

} // namespace kevora

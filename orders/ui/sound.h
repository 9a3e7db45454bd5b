#pragma once

#include <QObject>
#include <QUrl>

class QSoundEffect;

namespace orders::ui {

// The program's notification sound, a short chime stored as a resource. It plays asynchronously and
// only when the machine has an audio output; without one, play() does nothing.
class NotificationSound : public QObject {
    Q_OBJECT
public:
    explicit NotificationSound(QObject* parent = nullptr);

    // The one the program's windows share.
    static NotificationSound& instance();
    static QUrl source();
    static bool hasAudioOutput();

    // Starts the chime and returns at once; true when it was started.
    bool play();

private:
    QSoundEffect* m_effect = nullptr;
};

} // namespace orders::ui

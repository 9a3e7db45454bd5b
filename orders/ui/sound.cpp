/*
 * Holds one shared NotificationSound under the application object, created by the first call to
 * instance(). play checks for an audio output on every call, creates its QSoundEffect only once,
 * and restarts it each time.
 */
#include "sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>

namespace orders::ui {

NotificationSound::NotificationSound(QObject* parent)
    : QObject(parent) {}

NotificationSound& NotificationSound::instance() {
    // A function-local static, so it is created once; the application object owns it as its
    // parent.
    static NotificationSound* shared = [] {
        auto* sound = new NotificationSound(QCoreApplication::instance());
        return sound;
    }();
    return *shared;
}

QUrl NotificationSound::source() {
    return QUrl(QStringLiteral("qrc:/orders/bildirim.wav"));
}

bool NotificationSound::hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool NotificationSound::play() {
    if (!hasAudioOutput())
        return false;
    if (!m_effect) { // created on first use, so machines without sound never load the backend
        m_effect = new QSoundEffect(this);
        m_effect->setSource(source());
        m_effect->setVolume(0.8f);
    }
    // Stopping first makes a chime that is still playing start again from the beginning.
    m_effect->stop();
    m_effect->play();
    return true;
}

} // namespace orders::ui

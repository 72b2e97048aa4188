#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

// Runs a callback whenever a watched object receives one of the given event types.
// The event itself goes on to the object untouched. The hook is a child of the object,
// so it lives exactly as long as the object does.
class EventHook : public QObject {
public:
    EventHook(QObject* target, std::initializer_list<QEvent::Type> types, std::function<void()> callback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QEvent::Type> types_;
    std::function<void()> callback_;
};

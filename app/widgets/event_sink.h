#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

// Offers a watched object's events of the given types to a callback, which takes an event (it goes
// no further) by returning true. A child of the owner, the watched object unless given, so that it
// goes with whatever its callback reaches into.
class EventSink : public QObject {
public:
    using Taker = std::function<bool(QObject* watched, QEvent* event)>;

    EventSink(QObject* target, std::initializer_list<QEvent::Type> types, Taker take, QObject* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QEvent::Type> types_;
    Taker take_;
};

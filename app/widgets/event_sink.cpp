/*
 * Filters a target's events by type and lets a callback swallow them.
 */
#include "app/widgets/event_sink.h"

#include <algorithm>

EventSink::EventSink(QObject* target, std::initializer_list<QEvent::Type> types, Taker take, QObject* owner)
    : QObject(owner ? owner : target), types_(types), take_(std::move(take))
{
    target->installEventFilter(this);
}

bool EventSink::eventFilter(QObject* watched, QEvent* event)
{
    // The callback runs only for a listed type; other events pass on without it being asked.
    return std::ranges::find(types_, event->type()) != types_.end() && take_(watched, event);
}

/*
 * Becomes a child of the target and filters its events, calling the callback before the target
 * itself handles an event of a listed type.
 */
#include "app/widgets/event_hook.h"

#include <algorithm>

EventHook::EventHook(QObject* target, std::initializer_list<QEvent::Type> types, std::function<void()> callback)
    : QObject(target), types_(types), callback_(std::move(callback))
{
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && std::ranges::find(types_, event->type()) != types_.end())
        callback_();
    return false;
}

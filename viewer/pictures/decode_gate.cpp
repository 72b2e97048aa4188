/*
 * Counts admitted decodes and their bytes under one mutex; each ticket undoes its own entry when
 * destroyed.
 */
#include "viewer/pictures/decode_gate.h"

DecodeGate::Ticket::~Ticket()
{
    if (gate_)
        gate_->leave(bytes_);
}

std::optional<DecodeGate::Ticket> DecodeGate::enter(std::uint64_t bytes, const std::stop_token& stop)
{
    std::unique_lock lock(mutex_);
    if (!room_.wait(lock, stop, [&] { return inside_ == 0 || held_ + bytes <= budget_; }))
        return std::nullopt;
    held_ += bytes;
    ++inside_;
    return Ticket(this, bytes);
}

std::uint64_t DecodeGate::held() const
{
    const std::lock_guard lock(mutex_);
    return held_;
}

void DecodeGate::leave(std::uint64_t bytes)
{
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
        --inside_;
    }
    // Waiters need different amounts, so waking just one could pick a decode that still lacks
    // room.
    room_.notify_all();
}

// Message maps and command tables as plain data. A window lists which member handles which
// message (in the order the map is tested) and which member runs for which command id; the window's
// OnMessage then only hands the message to Dispatch. A handler that answers nothing (std::nullopt)
// lets the message go on to the default handling, so "do this, then the default" is one entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ui/Message.h"

namespace quillo::platform {

template <class T>
struct MessageMapEntry {
    std::uint32_t message;
    std::optional<std::intptr_t> (T::*handler)(const Message&);
};

template <class T>
struct CommandEntry {
    int id;
    void (T::*handler)();
};

// The first entry for the message runs; no entry means the default handling (std::nullopt).
template <class T>
std::optional<std::intptr_t> DispatchMessage(T& target, std::span<const MessageMapEntry<T>> map,
                                             const Message& message) {
    for (const auto& entry : map) {
        if (entry.message == message.id) return (target.*entry.handler)(message);
    }
    return std::nullopt;
}

// Runs the handler of the command id; false when the table has none.
template <class T>
bool DispatchCommand(T& target, std::span<const CommandEntry<T>> table, int id) {
    for (const auto& entry : table) {
        if (entry.id == id) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

}  // namespace quillo::platform

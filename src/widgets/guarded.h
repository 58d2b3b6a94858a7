#pragma once

// A window event that can fail: the fault is caught and shown to the operator, and the program
// goes on.

#include <functional>
#include <string>

#include "core/messages.h"

namespace veltrim {

// Runs `action`; a fault that escapes it is shown through `messages` with `title` and `icon`.
void Guarded(MessageSink& messages, const std::function<void()>& action,
             const std::string& title = "Veltrim", MessageIcon icon = MessageIcon::Exclamation);

}  // namespace veltrim

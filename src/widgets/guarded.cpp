/*
 * Runs an action and turns a std::exception into a message; anything else thrown passes to the
 * caller.
 */
#include "widgets/guarded.h"

#include <exception>

namespace veltrim {

void Guarded(MessageSink& messages, const std::function<void()>& action, const std::string& title,
             MessageIcon icon) {
    try {
        action();
    } catch (const std::exception& fault) {
        messages.Show(fault.what(), title, icon);
    }
}

}  // namespace veltrim

#pragma once

// A message sink for the toolkit's window tests: it keeps every message with its title and icon
// instead of showing a box.

#include <string>
#include <vector>

#include "core/messages.h"

namespace veltrim::test {

struct LoggedMessage {
    std::string text;
    std::string title;
    MessageIcon icon;
};

class MessageLog : public MessageSink {
  public:
    void Show(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    std::vector<LoggedMessage> messages;
};

}  // namespace veltrim::test

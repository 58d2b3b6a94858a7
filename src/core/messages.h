#pragma once

#include <string>

namespace veltrim {

enum class MessageIcon { Information, Exclamation, Critical };

// How the engine tells the operator something: the main window shows a modal box with an OK
// button; tests record the texts.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& text, const std::string& title = "Veltrim",
                      MessageIcon icon = MessageIcon::Exclamation) = 0;
};

}  // namespace veltrim

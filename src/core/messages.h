#pragma once

#include <string>

namespace veltrim {

// None: a plain box, for a notice that is neither a warning nor an error.
enum class MessageIcon { Information, Exclamation, Critical, None };

// How the engine tells the operator something: the main window shows a modal box with an OK
// button; tests record the texts.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& text, const std::string& title = "Veltrim",
                      MessageIcon icon = MessageIcon::Exclamation) = 0;
};

}  // namespace veltrim

#pragma once

#include <string>

namespace veltrim {

// How the engine asks the operator before it throws away work: the main window shows a yes/no
// box with "No" as the default answer, so that Enter or a stray click keeps the data; tests
// answer it themselves.
class Confirmation {
  public:
    virtual ~Confirmation() = default;
    // True when the operator answers yes.
    virtual bool Confirm(const std::string& question, const std::string& title = "Veltrim") = 0;
};

}  // namespace veltrim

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
    // A question whose "Yes" is the careful answer (open a project read-only rather than not at
    // all): the main window makes "Yes" the default there. True when the operator answers yes.
    virtual bool ConfirmYesByDefault(const std::string& question,
                                     const std::string& title = "Veltrim") {
        return Confirm(question, title);
    }
};

}  // namespace veltrim

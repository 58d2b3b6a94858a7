/*
 * The constructor saves the variable's value before overwriting it, and the destructor writes it
 * back or unsets the variable if it had none, so overlapping instances must end in reverse order.
 */
#pragma once

// Points the analyzer-library environment variable somewhere for one test and puts it back.

#include <cstdlib>
#include <optional>
#include <string>

#include "acquisition/vendor_driver.h"

namespace veltrim::test {

class LibraryVariable {
  public:
    explicit LibraryVariable(const std::string& library) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(kAnalyzerLibraryVariable)) old_ = old;
        setenv(kAnalyzerLibraryVariable, library.c_str(), 1);
    }
    ~LibraryVariable() {
        if (old_) {
            setenv(kAnalyzerLibraryVariable, old_->c_str(), 1);
        } else {
            unsetenv(kAnalyzerLibraryVariable);
        }
    }
    LibraryVariable(const LibraryVariable&) = delete;
    LibraryVariable& operator=(const LibraryVariable&) = delete;

  private:
    std::optional<std::string> old_;
};

inline constexpr const char* kNoSuchLibrary = "/nonexistent/veltrim-test/libkorvel.so";

}  // namespace veltrim::test

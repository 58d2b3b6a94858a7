#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/project_files.h"

namespace veltrim::cli {

// Messages go to the error stream as they come, and are kept for a JSON answer.
class StreamMessages : public MessageSink {
  public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        err_ << text << '\n';
        texts.push_back(text);
    }
    std::vector<std::string> texts;

  private:
    std::ostream& err_;
};

// The engine services one command needs, on the real file system and clock.
struct Session {
    Session(const std::string& project, std::ostream& err);

    // Reads the whole project; false (the reason already on the error stream) when it cannot.
    bool Load();

    GlobalValues globals;
    PosixFileSystem fs;
    SystemClock clock;
    StreamMessages messages;
    ProjectFiles files{globals, fs, messages, clock};
    std::ostream& err;
};

// The project path without its ".vtm", whatever the letter case.
std::string ProjectPathOf(const std::string& argument);

}  // namespace veltrim::cli

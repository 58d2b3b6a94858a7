#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace veltrim::cli {

// The command-line tool's commands. Each returns the exit status: 0 done, 1 a file refused or an
// operation failed (the message already on the error stream).
class Commands {
  public:
    Commands(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    int New(const std::string& project);
    int Show(const std::string& project);
    int Format(const std::vector<std::string>& values);

  private:
    std::ostream& out_;
    std::ostream& err_;
};

// The project path without its ".vtm", whatever the letter case.
std::string ProjectPathOf(const std::string& argument);

}  // namespace veltrim::cli

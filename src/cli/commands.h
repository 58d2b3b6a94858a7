#pragma once

#include <optional>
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

    // 0 when the solution is valid, 1 when it was refused.
    int Solve(const std::string& project, bool trim, bool json);
    // Solves as Solve does, then writes the results report to `output` (default: the project
    // path + ".rpt"), dated `now` (ISO 8601 local time) or the clock.
    int Report(const std::string& project, bool trim, const std::string& output,
               const std::string& now);

  private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace veltrim::cli

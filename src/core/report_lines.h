#pragma once

#include <string>
#include <string_view>

namespace veltrim {

// Collects a text report line by line with the CR LF line ends Windows editors expect.
class ReportLines {
  public:
    void Add(std::string_view line) {
        text_ += line;
        text_ += "\r\n";
    }
    void Blank() { Add({}); }
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
};

}  // namespace veltrim

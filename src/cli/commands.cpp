#include "cli/commands.h"

#include <strings.h>

#include "cli/project_json.h"
#include "core/number_format.h"
#include "core/project_files.h"

namespace veltrim::cli {
namespace {

class StreamMessages : public MessageSink {
  public:
    explicit StreamMessages(std::ostream& err) : err_(err) {}
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        err_ << text << '\n';
        ++count_;
    }
    int Count() const { return count_; }

  private:
    std::ostream& err_;
    int count_ = 0;
};

// The engine services one command needs, on the real file system and clock.
struct Session {
    explicit Session(const std::string& project, std::ostream& err) : messages(err) {
        globals.ProjectPath = ProjectPathOf(project);
    }
    GlobalValues globals;
    PosixFileSystem fs;
    SystemClock clock;
    StreamMessages messages;
    ProjectFiles files{globals, fs, messages, clock};
};

}  // namespace

std::string ProjectPathOf(const std::string& argument) {
    const std::size_t n = argument.size();
    if (n >= 4 && strcasecmp(argument.c_str() + n - 4, ".vtm") == 0)
        return argument.substr(0, n - 4);
    return argument;
}

int Commands::New(const std::string& project) {
    Session s(project, err_);
    if (s.fs.Exists(s.files.ProjectFile())) {
        err_ << "The project " << s.files.ProjectFile() << " already exists.\n";
        return 1;
    }
    s.globals.MakeNewProject();
    s.globals.RecomputeDerived();
    s.globals.ResizeBuffers(s.messages);
    return s.files.SaveProject(kAllParts) ? 0 : 1;
}

int Commands::Show(const std::string& project) {
    Session s(project, err_);
    switch (s.files.ReadProject(kAllParts)) {
        case ReadResult::Read:
            out_ << ProjectToJson(s.globals).dump(2) << '\n';
            return 0;
        case ReadResult::Missing:
            err_ << "The project " << s.files.ProjectFile() << " does not exist.\n";
            return 1;
        case ReadResult::Refused:
            return 1;
    }
    return 1;
}

int Commands::Format(const std::vector<std::string>& values) {
    for (const std::string& value : values) out_ << FormatValue(std::string_view(value)) << '\n';
    return 0;
}

}  // namespace veltrim::cli

// veltrim-cli: the engine's project and format operations from a shell. Exit status: 0 done,
// 1 a file refused or an operation failed, 2 wrong usage.

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Veltrim command-line tool"};
    app.require_subcommand(1);

    std::string project;
    bool json = false;
    auto* create = app.add_subcommand("new", "Make a project from the defaults");
    create->add_option("PROJECT", project, "Project path, with or without .vtm")->required();

    auto* show = app.add_subcommand("show", "Print a project's records");
    show->add_option("PROJECT", project, "Project path, with or without .vtm")->required();
    show->add_flag("--json", json, "Print as one JSON object")->required();

    std::vector<std::string> values;
    auto* format = app.add_subcommand("format", "Print numbers in the shared display format");
    format->add_option("VALUE", values, "Numbers to format")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    veltrim::cli::Commands commands(std::cout, std::cerr);
    if (*create) return commands.New(project);
    if (*show) return commands.Show(project);
    if (*format) return commands.Format(values);
    return 2;
}

// Running programs as a user would, from a shell: the exit status and both outputs. Shared by the
// tests of the command-line tools.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quillo::testing {

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `prefix program args...` in the folder, with the standard input from `input`; `prefix`
// may set or clear environment variables ("env -u DISPLAY").
inline ProcessResult RunProgram(const std::filesystem::path& folder, const std::string& prefix,
                                const std::string& program, const std::vector<std::string>& args,
                                const std::string& input = {}) {
    const std::filesystem::path in = folder / ".stdin";
    const std::filesystem::path err = folder / ".stderr";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = "cd " + ShellQuote(folder.string()) + " && " + prefix + " " + ShellQuote(program);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " <" + ShellQuote(in.string()) + " 2>" + ShellQuote(err.string());
    ProcessResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errors(err, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(errors), {});
    std::filesystem::remove(in);
    std::filesystem::remove(err);
    return result;
}

}  // namespace quillo::testing

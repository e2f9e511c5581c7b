/*
 * Rebuilds the arguments from the wide command line, skipping the program's name and converting
 * each one to UTF-8; when the line cannot be split, falls back to argv's bytes as the POSIX branch
 * does.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/system/arguments.hpp"

namespace drownlight {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        // The first call, with no buffer, returns the size needed, which includes the terminating
        // zero because the length given is -1.
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(size > 0 ? static_cast<std::size_t>(size) : 1u, '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        text.resize(text.size() - 1);  // the terminating zero
        args.push_back(std::move(text));
    }
    LocalFree(wide);
    return args;
}

}  // namespace drownlight

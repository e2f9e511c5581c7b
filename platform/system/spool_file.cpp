// POSIX: the file is made, opened and unlinked at once; it lives as long as it is open.
#include "platform/system/spool_file.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace drownlight {

std::unique_ptr<std::iostream> OpenSpoolFile() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return nullptr;
    std::string path = (folder / "drownlight-sim-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return nullptr;
    ::close(fd);
    auto file = std::make_unique<std::fstream>(
        path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    ::unlink(path.c_str());
    if (!*file) return nullptr;
    return file;
}

}  // namespace drownlight

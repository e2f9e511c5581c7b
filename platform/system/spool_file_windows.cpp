// Windows removes an open file only once it is closed: the file is made to be deleted on closing
// (by the system, even when the program is ended), and read and written through its descriptor.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <ext/stdio_filebuf.h>
#include <string>

#include "platform/system/spool_file.hpp"

namespace drownlight {

namespace {

class SpoolStream : public std::iostream {
  public:
    explicit SpoolStream(int fd)
        : std::iostream(nullptr), buffer_(fd, std::ios::in | std::ios::out | std::ios::binary) {
        rdbuf(&buffer_);
    }

  private:
    __gnu_cxx::stdio_filebuf<char> buffer_;  // closes the descriptor, and so removes the file
};

}  // namespace

std::unique_ptr<std::iostream> OpenSpoolFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return nullptr;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = std::wstring(folder) + L"drownlight-sim-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount64() + attempt) + L".tmp";
        const HANDLE file =
            CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            return nullptr;
        }
        return std::make_unique<SpoolStream>(fd);
    }
    return nullptr;
}

}  // namespace drownlight

/*
 * Sets up the standard streams on Windows. Standard input and output are switched to binary mode.
 * When standard output or standard error has no handle, the program joins its parent's console,
 * and only those unset streams are reopened onto it.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/system/standard_streams.hpp"

namespace drownlight {

void BinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

void AttachStandardStreams() {
    // A handle counts as unset when it is null or invalid; either result means nothing was
    // attached to that stream.
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = unset(STD_OUTPUT_HANDLE), err = unset(STD_ERROR_HANDLE);
    // When both streams are already set, or there is no parent console to join, nothing is
    // changed, so redirected output stays where it was sent.
    if (!(out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    FILE* reopened = nullptr;
    // Only the streams that had no handle are pointed at the console's output device; the other
    // one keeps its file or pipe.
    if (out) freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (err) freopen_s(&reopened, "CONOUT$", "w", stderr);
}

}  // namespace drownlight

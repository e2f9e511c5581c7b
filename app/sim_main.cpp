#include <cstdio>

int main() {
    std::fputs("drownlight-sim: not built yet\n", stderr);
    return 2;
}

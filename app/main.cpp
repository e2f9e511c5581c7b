#include <cstdio>

int main() {
    std::fputs("drownlight: not built yet\n", stderr);
    return 1;
}

#include <cstdio>

int main() {
    std::fprintf(stderr, "venmora: the window is not built yet\n");
    return 1;
}

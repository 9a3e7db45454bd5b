// A tiny program with a version stamp: the updater's tests install it and run it to see which
// version is in place.
#include <cstdio>

[[gnu::used]] extern const char kStamp[] = "PYXSURUM=" SINAMA_SURUMU;

int main() {
    std::puts(SINAMA_SURUMU);
    return 0;
}

// The floor of a C++ program's start: the loader, libstdc++ and nothing else.
#include <cstdio>

int main() { return std::fflush(stdout); }

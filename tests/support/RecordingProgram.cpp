// Stands for a program that the module starts (the desktop's opener, the suite's host): writes
// the arguments it was given, one a line, to "<its own path>.args" and ends.

#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return 1;
    std::ofstream out(std::string(self, size_t(length)) + ".args.part");
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    out.close();
    // Whole or not at all for the test that waits for it.
    const std::string done = std::string(self, size_t(length)) + ".args";
    return std::rename((done + ".part").c_str(), done.c_str()) == 0 ? 0 : 1;
}

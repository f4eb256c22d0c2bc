// How fast one folder takes new files, whatever builds them: COUNT files of BYTES bytes each
// written into one new folder by THREADS threads, each file as a batch writes a document
// (unnamed, then linked under its name once complete). Prints the wall-clock milliseconds.
//
//   folder_bench FOLDER COUNT BYTES THREADS

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: folder_bench FOLDER COUNT BYTES THREADS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const std::vector<char> bytes(size_t(std::atol(argv[3])), 'x');
    const int threads = std::atoi(argv[4]);
    if (::mkdir(folder.c_str(), 0755) != 0) {
        std::perror(folder.c_str());
        return 1;
    }
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (int file = next++; file < count; file = next++) {
            const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
            const std::string name = folder + '/' + std::to_string(file + 1) + ".docx";
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
                ::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
                failed = true;
            if (fd >= 0)
                ::close(fd);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int index = 0; index < threads; ++index)
        workers.emplace_back(work);
    for (std::thread &worker : workers)
        worker.join();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (failed) {
        std::fprintf(stderr, "folder_bench: a file could not be written\n");
        return 1;
    }
    std::printf("%.0f\n", ms);
    return 0;
}

// A directory of its own for code that lets the game write its files: the game
// opens them by bare name, in whatever directory it runs in. Plain C++, so the
// soak can use it as well as the GoogleTest forms in temp_dir.h.
#pragma once
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace venmora::testing {

// Makes a new directory under the system's temporary one and enters it.
// leave() goes back and removes it, throwing when it cannot; the destructor
// does the same quietly if leave() was never reached.
class FreshDir {
public:
    FreshDir() {
        std::string name = (std::filesystem::temp_directory_path() / "venmora-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", name, std::error_code(errno, std::generic_category()));
        dir_ = name;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    ~FreshDir() {
        if (dir_.empty()) return;
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }
    FreshDir(const FreshDir&) = delete;
    FreshDir& operator=(const FreshDir&) = delete;

    void leave() {
        if (dir_.empty()) return;
        const std::filesystem::path dir = std::exchange(dir_, {});
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir);
    }

private:
    std::filesystem::path dir_, old_;
};

}  // namespace venmora::testing

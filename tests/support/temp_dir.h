// Running tests in a fresh directory (see fresh_dir.h), in the two forms a test
// program may want: InFreshDir gives each test a directory of its own, and
// FreshDirEnvironment one shared by all of the program's tests, where none of
// them needs to start without the files the others let the game write.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "fresh_dir.h"

namespace venmora::testing {

class InFreshDir : public ::testing::Test {
protected:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override {
        if (dir_) dir_->leave();
    }

    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::optional<FreshDir> dir_;
};

class FreshDirEnvironment : public ::testing::Environment {
public:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override {
        if (dir_) dir_->leave();
    }

private:
    std::optional<FreshDir> dir_;
};

// Registers a FreshDirEnvironment, at namespace scope:
//   [[maybe_unused]] ::testing::Environment* const kFreshDir = testing::addFreshDirEnvironment();
inline ::testing::Environment* addFreshDirEnvironment() {
    return ::testing::AddGlobalTestEnvironment(new FreshDirEnvironment);
}

}  // namespace venmora::testing

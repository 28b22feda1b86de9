#include "core/file/user_folders.h"

#include <gtest/gtest.h>

#include "../../support/scoped_environment.h"

namespace quorvik::file {
namespace {

TEST(UserFolders, ExpandTildeInPath) {
    quorvik::testing::ScopedEnvironment environment;
    environment.set("HOME", "/home/ada");
    const struct {
        const char* path;
        const char* expanded;
    } cases[] = {
        {"~", "/home/ada"},
        {"~/", "/home/ada/"},
        {"~/Desktop", "/home/ada/Desktop"},
        {"~root/notes", "/root/notes"},
        {"~root", "/root"},
        {"~no-such-account-here/x", "~no-such-account-here/x"},
        {"/tmp/~/x", "/tmp/~/x"},
        {"relative/~", "relative/~"},
        {"", ""},
    };
    for (const auto& [path, expanded] : cases) {
        EXPECT_EQ(expandTildeInPath(path), expanded) << path;
    }
}

}  // namespace
}  // namespace quorvik::file

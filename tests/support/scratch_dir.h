// A fresh directory under /tmp that a test works in: entered in SetUp and
// left and removed in TearDown, so that files a test writes never meet
// another test's or the build tree's. Call both under
// ASSERT_NO_FATAL_FAILURE so that a failed step stops the caller too.
#ifndef KV_TESTS_SUPPORT_SCRATCH_DIR_H
#define KV_TESTS_SUPPORT_SCRATCH_DIR_H

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <unistd.h>

struct ScratchDir {
    std::string oldDir, dir;

    // prefix names the test in the directory's name: /tmp/<prefix>_XXXXXX.
    void Enter(const char* prefix)
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        oldDir = cwd;
        std::string templ = std::string("/tmp/") + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(&templ[0]), nullptr);
        dir = templ;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }

    void Leave()
    {
        ASSERT_EQ(chdir(oldDir.c_str()), 0);
        ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
};

#endif

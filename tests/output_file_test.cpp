// Files a run writes: numbered files created under a name of their own even when many
// writers race for the same names, and a failed write that says why.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/error.h"
#include "platform/host/output_file.h"
#include "platform/page.h"
#include "platform/host/png.h"

namespace keno {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(OutputFile, NumberedFilesRacingForOneNameEachGetTheirOwn) {
    const TempDir dir;
    test::WriteFile(dir / "shot.png", "there before");
    constexpr int kWriters = 8, kFiles = 100;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kFiles; ++i) {
                OutputFile out = OutputFile::CreateNumbered(dir / "shot.png", "screenshot");
                out.Write(std::to_string(w) + " " + std::to_string(i));
                out.Close();
            }
        });
    for (std::thread& t : writers) t.join();

    EXPECT_EQ(ReadFile(dir / "shot.png"), "there before");
    std::set<std::string> contents, names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
        contents.insert(ReadFile(entry.path()));
    }
    EXPECT_EQ(names.size(), 1u + kWriters * kFiles);
    EXPECT_EQ(contents.size(), 1u + kWriters * kFiles) << "a file was written by two writers";
    for (int n = 2; n <= 1 + kWriters * kFiles; ++n)
        EXPECT_TRUE(names.contains("shot-" + std::to_string(n) + ".png")) << n;
}

TEST(OutputFile, AWriteThatFailsSaysWhy) {
    const TempDir dir;
    const Page page;
    std::string error;
    test::WithFileSizeLimit(100, [&] {
        try {
            WritePagePng(page, dir / "page.png");
        } catch (const OutputError& e) {
            error = e.what();
        }
    });
    EXPECT_EQ(error, "cannot write screenshot " + (dir / "page.png").string() + ": File too large");
    EXPECT_THROW(OutputFile::CreateNumbered(dir / "missing" / "shot.png", "screenshot"), OutputError);
}

}  // namespace
}  // namespace keno

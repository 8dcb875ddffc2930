// The committed default files are exactly what the alphabet sources give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "alphabet/alphabet.h"
#include "generator/generate_defaults.h"

namespace sets {
namespace {

const std::filesystem::path Data = VELOPIS_DATA_DIR;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out_ = std::filesystem::temp_directory_path() /
               ("velopis_defaults_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(out_);
        std::filesystem::create_directories(out_);
    }
    void TearDown() override { std::filesystem::remove_all(out_); }
    std::filesystem::path out_;
};

TEST_F(DefaultsTest, CommittedFilesAreWhatTheSourcesGive) {
    const auto written = GenerateDefaults(Data / "alphabets", out_);
    ASSERT_EQ(written.size(), 2 * SetStems().size());
    for (const auto& file : written) {
        SCOPED_TRACE(file.filename().string());
        const auto committed = Data / "defaults" / file.filename();
        ASSERT_TRUE(std::filesystem::exists(committed))
            << "missing; run: cmake --build build --target default_charsets";
        const std::string fresh = Bytes(file);
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == Bytes(committed))
            << "differs from the sources; run: cmake --build build --target default_charsets";
    }
}

// The engine reads no more than 1 MiB of a strokes file and silently drops the rest, so every
// shipped set must fit within it whole.
TEST(DefaultFiles, EveryStrokesFileFitsTheEnginesRead) {
    constexpr std::uintmax_t EngineReadLimit = 1048576;
    for (const std::string& stem : SetStems()) {
        SCOPED_TRACE(stem);
        const auto file = Data / "defaults" / ("__trov_strokes_" + stem + ".txt");
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_LT(std::filesystem::file_size(file), EngineReadLimit);
    }
}

TEST_F(DefaultsTest, ABadSourceIsRefusedNamingItsFileAndLine) {
    const auto sources = out_ / "sources";
    std::filesystem::create_directories(sources);
    for (const std::string& stem : SetStems())
        std::filesystem::copy_file(Data / "alphabets" / (stem + ".txt"), sources / (stem + ".txt"));
    {
        std::ofstream bad(sources / "nums.txt", std::ios::app);
        bad << "7  m .1 0 / m .2 .2 / m .3 .3\n";
    }
    try {
        GenerateDefaults(sources, out_);
        ADD_FAILURE() << "generated from a bad source";
    } catch (const AlphabetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("nums.txt:"), std::string::npos) << what;
        EXPECT_NE(what.find("strokes"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace sets

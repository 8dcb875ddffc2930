// The recognizer records as the editors drive them (the same operations the pen handling uses):
// the text, candidates and scores of a match, learning, saving and loading, and recreation.
#include "panel/charset_recognizer.h"

#include <gtest/gtest.h>
#include <platform/control/device.h>
#include <platform/control/leaks.h>

#include <filesystem>
#include <string>

#include "device_setup.h"
#include "fixture_sets.h"
#include "leak_check.h"

namespace {

class CharsetRecognizerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = ScratchFolder() / "records";
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Program Files" / "Velopis");
        platform::control::ResetDevice(root_);
        // A fresh recognizer for the set the tests teach.
        r_ = GetCharsetRecognizer(Latin, true);
        ASSERT_NE(r_, nullptr);
    }
    void TearDown() override {
        velopis_test::ExpectNothingLeftOpen();
        std::filesystem::remove_all(root_);
    }

    void Draw(const Shape& s) {
        BeginStroke(*r_);
        for (const POINT& p : s) AddPoint(*r_, p.x, p.y);
    }
    void Teach(const Shape& s, WCHAR symbol) {
        Draw(s);
        EndStrokeAndMatch(*r_);
        EXPECT_EQ(LearnSymbol(*r_, symbol), TROV_OK);
    }

    std::filesystem::path root_;
    CharsetRecognizer* r_ = nullptr;
};

TEST_F(CharsetRecognizerTest, OnlyTheFiveSetsHaveRecords) {
    for (int32_t id : {-1, 5, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetCharsetRecognizer(id, false), nullptr);
    }
    for (int32_t id = 0; id < CharsetCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_NE(GetCharsetRecognizer(id, false), nullptr);
        EXPECT_NE(WorkingStrokesFile(id), nullptr);
    }
    EXPECT_EQ(std::u16string(WorkingStrokesFile(HardCore)),
              u"\\Program Files\\Velopis\\trov_strokes_hard.txt");
    EXPECT_EQ(std::u16string(WorkingStrokesFile(Latin)),
              u"\\Program Files\\Velopis\\trov_strokes_eng.txt");
}

TEST_F(CharsetRecognizerTest, AMatchWithNoCandidateLeavesOnlyTheHeader) {
    Draw(shapes::Down());
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), 0);
    EXPECT_EQ(BestScore(*r_), -1);
    // The test clock stands still, so the match takes no time on it.
    EXPECT_EQ(std::u16string(r_->ResultText), u"elapsed 0.000000 seconds\n");
}

TEST_F(CharsetRecognizerTest, ThirtyOfFortyCandidatesAreKeptWithEveryLine) {
    // Forty symbols of the same stroke: all match equally, listed in teaching order.
    for (int i = 0; i < 40; ++i) Teach(shapes::Down(), WCHAR(u'A' + i));
    Draw(shapes::Down());
    EndStrokeAndMatch(*r_);
    std::u16string expected = u"elapsed 0.000000 seconds\n";
    for (int i = 0; i < MaxCandidates; ++i) {
        expected += u"match ";
        expected += char16_t(u'A' + i);
        expected += u", score 1200\n";
        EXPECT_EQ(r_->Candidates[i], WCHAR(u'A' + i));
        EXPECT_EQ(r_->Scores[i], 1200);
    }
    EXPECT_EQ(std::u16string(r_->ResultText), expected);
    EXPECT_EQ(r_->Candidates[MaxCandidates], 0);
    EXPECT_EQ(r_->Scores[MaxCandidates], -1);
}

TEST_F(CharsetRecognizerTest, CandidatesAreBestFirstWithTheirScores) {
    Teach(shapes::Vee(), u'v');
    Teach(shapes::Down(), u'l');
    Draw(shapes::Down());
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), u'l');
    EXPECT_EQ(BestScore(*r_), 1200);
    const std::u16string text = r_->ResultText;
    EXPECT_NE(text.find(u"\nmatch l, score 1200\n"), std::u16string::npos)
        << std::string(text.begin(), text.end());
}

TEST_F(CharsetRecognizerTest, SavedPrototypesLoadIntoARecreatedRecognizer) {
    Teach(shapes::Zed(), u'z');
    const LPCWSTR path = u"\\Program Files\\Velopis\\trov_strokes_eng.txt";
    SaveStrokesFile(*r_, path);
    EXPECT_TRUE(
        std::filesystem::exists(root_ / "Program Files" / "Velopis" / "trov_strokes_eng.txt"));

    r_ = GetCharsetRecognizer(Latin, true);  // learnt prototypes are dropped
    Draw(shapes::Zed());
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), 0);

    LoadStrokesFile(*r_, path);
    Draw(shapes::Zed());
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), u'z');

    LoadStrokesFile(*r_, u"\\Program Files\\Velopis\\missing.txt");  // silently nothing
    EXPECT_EQ(platform::control::OpenFileCount(), 0);
}

TEST_F(CharsetRecognizerTest, PointsAreCutToSixteenBits) {
    Teach(shapes::Down(), u'l');
    // The same stroke 65536 pixels to the right: the same points once cut to 16 bits.
    BeginStroke(*r_);
    for (const POINT& p : shapes::Down()) AddPoint(*r_, p.x + 65536, p.y - 65536);
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), u'l');
    EXPECT_EQ(BestScore(*r_), 1200);
}

TEST_F(CharsetRecognizerTest, AStrokeBegunBeforeARecreationIsLost) {
    Teach(shapes::Down(), u'l');
    BeginStroke(*r_);
    AddPoint(*r_, 50, 10);
    r_ = GetCharsetRecognizer(Latin, true);
    for (const POINT& p : shapes::Down()) AddPoint(*r_, p.x, p.y);
    EndStrokeAndMatch(*r_);
    EXPECT_EQ(BestCandidate(*r_), 0);
    EXPECT_EQ(BestScore(*r_), -1);
    EXPECT_TRUE(r_->StrokeLost);
}

}  // namespace

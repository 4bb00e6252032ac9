// The command batch on disk: fresh and append, CR LF line ends, the closing line without one.
#include "fakes/TempFolder.h"

#include "library/MediaKinds.h"
#include "mirc/CCommandBatch.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a temporary folder of its own on the real disk. path_ is built from folder_, so
// folder_ must stay declared before it.
class CommandBatchTest : public ::testing::Test {
protected:
    std::string Read() const
    {
        // A failed read is reported here but does not stop the test, which then compares against
        // whatever was read.
        std::string bytes;
        EXPECT_TRUE(fs_.ReadFile(path_, bytes));
        return bytes;
    }

    CTempFolder folder_;
    CPosixFileSystem fs_{GetFileType};
    std::string path_ = folder_.Dir() + kCommandBatchName;
};

// A fresh open drops what an earlier run left behind. An empty line is still a line and adds its
// own CR LF.
TEST_F(CommandBatchTest, FreshEmptiesAnOldBatchAndEndsLinesWithCrLf)
{
    ASSERT_TRUE(fs_.WriteFileInPlace(path_, "old line\r\n", false));
    CCommandBatch batch(&fs_, path_);
    ASSERT_TRUE(batch.Open(EBatchMode::Fresh));
    batch.WriteLine("/set % $+ jg_version v7.17");
    batch.WriteLine("");
    ASSERT_TRUE(batch.Close());
    EXPECT_EQ(Read(), "/set % $+ jg_version v7.17\r\n\r\n");
}

// The first append has no file to add to and creates one; the second keeps what the first wrote.
TEST_F(CommandBatchTest, AppendCreatesThenKeepsAndTheClosingLineHasNoLineEnd)
{
    CCommandBatch batch(&fs_, path_);
    ASSERT_TRUE(batch.Open(EBatchMode::Append));
    batch.WriteLine("//set %jg_queuetemp a.mid");
    ASSERT_TRUE(batch.Close());
    ASSERT_TRUE(batch.Open(EBatchMode::Append));
    batch.WriteLine("//set %jg_queuetemp b.mid");
    batch.WriteLastLine("//jg_queuedone -a");
    ASSERT_TRUE(batch.Close());
    EXPECT_EQ(Read(),
              "//set %jg_queuetemp a.mid\r\n//set %jg_queuetemp b.mid\r\n//jg_queuedone -a");
}

// The file exists before anything is written or closed, so a reader never finds a leftover batch
// once Open has returned.
TEST_F(CommandBatchTest, OpeningCreatesAnEmptyFileAtOnce)
{
    CCommandBatch batch(&fs_, path_);
    ASSERT_TRUE(batch.Open(EBatchMode::Fresh));
    EXPECT_EQ(Read(), "");
    ASSERT_TRUE(batch.Close());
    EXPECT_EQ(Read(), "");
}

TEST_F(CommandBatchTest, ALineBreakInsideALineCannotStartAnotherCommand)
{
    CCommandBatch batch(&fs_, path_);
    ASSERT_TRUE(batch.Open(EBatchMode::Fresh));
    // CR and LF each turn into one blank, hence the two blanks before "/quit!" in the expected
    // text. The last line follows the same rule.
    batch.WriteLine("/.notice bob (Jinglor) I don't have x.mid\r\n/quit!");
    batch.WriteLastLine("a\nb");
    ASSERT_TRUE(batch.Close());
    EXPECT_EQ(Read(), "/.notice bob (Jinglor) I don't have x.mid  /quit!\r\na b");
}

TEST_F(CommandBatchTest, AFolderThatIsMissingFailsTheOpen)
{
    CCommandBatch batch(&fs_, folder_.Dir() + "missing/" + kCommandBatchName);
    EXPECT_FALSE(batch.Open(EBatchMode::Fresh));
    // After a failed open, writing is harmless and Close reports the failure again, so a caller
    // may check only the end. A null file system fails in the same way.
    batch.WriteLine("x");
    EXPECT_FALSE(batch.Close());
    CCommandBatch noDisk(nullptr, path_);
    EXPECT_FALSE(noDisk.Open(EBatchMode::Append));
}

}  // namespace

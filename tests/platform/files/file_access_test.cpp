#include "platform/files/file_access.h"

#include <cstring>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/process_conditions.h"
#include "platform/files/scratch_folder.h"

namespace bw {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::WriteFileBytes;

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool Write(FileAccess& file, const std::string& bytes, std::uint64_t offset) {
    return file.WriteAt(bytes.data(), static_cast<std::uint32_t>(bytes.size()), offset);
}

TEST(FileAccessPathTest, DirectoryAndNameUpToThePlatformLimitAreAccepted) {
    ScratchFolder scratch;
    constexpr std::size_t LIMIT = FileAccess::MAX_DIRECTORY_AND_NAME_BYTES;
    const std::string folder = scratch.MakeFolderOfLength(LIMIT - 100);
    FileAccess file;

    EXPECT_TRUE(file.CreateForWrite(Wide(folder), Wide(std::string(100, 'n'))));
    EXPECT_EQ(file.FullPath().size(), LIMIT + 1);
    file.Close();

    EXPECT_FALSE(file.CreateForWrite(Wide(folder), Wide(std::string(101, 'n'))));
    EXPECT_EQ(file.Mode(), FileAccess::FILE_CLOSED);
    EXPECT_TRUE(file.FullPath().empty());
    EXPECT_FALSE(FileExists(folder + "/" + std::string(101, 'n')));

    // The limit counts bytes of UTF-8: 99 letters and one two-byte letter are one too many.
    EXPECT_FALSE(file.CreateForWrite(Wide(folder), std::u16string(99, u'n') + u"\u00C4"));
}

TEST(FileAccessPathTest, SeparatorIsAlwaysInserted) {
    FileAccess file;
    EXPECT_FALSE(file.OpenMapped(u"", u"bw-no-such-file"));
    EXPECT_EQ(file.FullPath(), "/bw-no-such-file");
    EXPECT_FALSE(file.OpenMapped(u"/nonexistent/", u"x"));
    EXPECT_EQ(file.FullPath(), "/nonexistent//x");
}

TEST(FileAccessWriteTest, CreatingEmptiesAnExistingFile) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("a.txt"), "old content");
    FileAccess file;
    ASSERT_TRUE(file.CreateForWrite(Wide(scratch.Path()), u"a.txt"));
    EXPECT_EQ(file.Size(), 0u);
    file.Close();
    EXPECT_EQ(ReadFileBytes(scratch.File("a.txt")), "");
}

TEST(FileAccessWriteTest, WritesAtInsideAndBeyondTheSize) {
    struct Step {
        std::string bytes;
        std::uint64_t offset;
        bool accepted;
        std::uint64_t sizeAfter;
    };
    const Step steps[] = {
        {"0123456789", 0, true, 10},  // at the size (0): appends
        {"abcd", 2, true, 10},        // inside: overwrites, size unchanged
        {"XY", 10, true, 12},         // at the size: appends
        {"zz", 11, true, 13},         // inside but ending past the size: grows
        {"gap", 14, false, 13},       // beyond the size: refused
    };
    ScratchFolder scratch;
    FileAccess file;
    ASSERT_TRUE(file.CreateForWrite(Wide(scratch.Path()), u"w.bin"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bytes);
        EXPECT_EQ(Write(file, step.bytes, step.offset), step.accepted);
        EXPECT_EQ(file.Size(), step.sizeAfter);
        if (step.accepted) {
            EXPECT_EQ(file.Position(), step.offset + step.bytes.size());
        }
    }
    file.Close();
    EXPECT_EQ(ReadFileBytes(scratch.File("w.bin")), "01abcd6789Xzz");
}

TEST(FileAccessWriteTest, CloseCutsAtTheLargestEndWritten) {
    ScratchFolder scratch;
    FileAccess file;
    ASSERT_TRUE(file.CreateForWrite(Wide(scratch.Path()), u"w.bin"));
    ASSERT_TRUE(Write(file, "0123456789", 0));
    ASSERT_TRUE(Write(file, "abcd", 2));
    // Something else grows the file behind the object's back; Close cuts it back.
    ASSERT_EQ(::truncate(scratch.File("w.bin").c_str(), 50), 0);
    file.Close();
    EXPECT_EQ(ReadFileBytes(scratch.File("w.bin")), "01abcd6789");
    file.Close();
}

TEST(FileAccessWriteTest, FailedWriteLeavesTheRecordedSize) {
    ScratchFolder scratch;
    FileAccess file;
    ASSERT_TRUE(file.CreateForWrite(Wide(scratch.Path()), u"w.bin"));
    ASSERT_TRUE(Write(file, "0123456789", 0));
    {
        test::ScopedFileSizeLimit limit(12);
        EXPECT_FALSE(Write(file, std::string(100, 'x'), 10));
    }
    EXPECT_EQ(file.Size(), 10u);
    file.Close();
    EXPECT_EQ(ReadFileBytes(scratch.File("w.bin")), "0123456789");
}

TEST(FileAccessWriteTest, HeldFileIsNeitherEmptiedNorShared) {
    ScratchFolder scratch;
    FileAccess first;
    ASSERT_TRUE(first.CreateForWrite(Wide(scratch.Path()), u"LOG.txt"));
    ASSERT_TRUE(Write(first, "first entry", 0));

    FileAccess second;
    EXPECT_FALSE(second.CreateForWrite(Wide(scratch.Path()), u"LOG.txt"));
    EXPECT_FALSE(second.OpenMapped(Wide(scratch.Path()), u"LOG.txt"));
    EXPECT_EQ(second.Mode(), FileAccess::FILE_CLOSED);
    EXPECT_EQ(ReadFileBytes(scratch.File("LOG.txt")), "first entry");

    first.Close();
    EXPECT_TRUE(second.CreateForWrite(Wide(scratch.Path()), u"LOG.txt"));
}

TEST(FileAccessWriteTest, NewFileMustNotExist) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("taken"), "keep");
    FileAccess file;
    EXPECT_FALSE(file.CreateNewForWrite(Wide(scratch.Path()), u"taken"));
    EXPECT_EQ(ReadFileBytes(scratch.File("taken")), "keep");
    EXPECT_TRUE(file.CreateNewForWrite(Wide(scratch.Path()), u"fresh"));
    EXPECT_TRUE(FileExists(scratch.File("fresh")));
}

// Neither open goes through a symbolic link or touches anything but a regular file.
TEST(FileAccessTest, OnlyRegularFilesAreOpened) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("target"), "target bytes");
    ASSERT_EQ(::symlink(scratch.File("target").c_str(), scratch.File("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(scratch.File("fifo").c_str(), 0666), 0);
    ASSERT_EQ(::mkdir(scratch.File("folder").c_str(), 0777), 0);

    for (const char16_t* name : {u"link", u"fifo", u"folder"}) {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        FileAccess file;
        EXPECT_FALSE(file.CreateForWrite(Wide(scratch.Path()), name));
        EXPECT_FALSE(file.CreateNewForWrite(Wide(scratch.Path()), name));
        EXPECT_FALSE(file.OpenMapped(Wide(scratch.Path()), name));
        EXPECT_EQ(file.Mode(), FileAccess::FILE_CLOSED);
    }
    EXPECT_EQ(ReadFileBytes(scratch.File("target")), "target bytes");
}

TEST(FileAccessMappedTest, MapsTheWholeFile) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("page.html"), "hello");
    FileAccess file;
    ASSERT_TRUE(file.OpenMapped(Wide(scratch.Path()), u"page.html"));
    EXPECT_EQ(file.Mode(), FileAccess::FILE_MAPPED);
    EXPECT_EQ(file.Size(), 5u);
    ASSERT_NE(file.View(), nullptr);
    EXPECT_EQ(file.ReadCursor(), file.View());
    EXPECT_EQ(std::memcmp(file.View(), "hello", 5), 0);

    EXPECT_TRUE(file.AdvanceCursor(5));
    EXPECT_FALSE(file.AdvanceCursor(1));
    EXPECT_EQ(file.ReadCursor(), file.View() + 5);

    file.Close();
    EXPECT_EQ(file.View(), nullptr);
    EXPECT_EQ(ReadFileBytes(scratch.File("page.html")), "hello");
}

// Small files are read into a kept buffer and large ones into one of their own: the reader
// gets the whole content either way,
// and one FileAccess opened again gives the new file's bytes alone.
TEST(FileAccessMappedTest, EverySizeGivesTheWholeContent) {
    ScratchFolder scratch;
    constexpr std::uint64_t LIMIT = FileAccess::READ_WHOLE_LIMIT;
    FileAccess file;
    for (const std::uint64_t size : {LIMIT + 1, LIMIT, std::uint64_t{1}, 3 * LIMIT, LIMIT - 1}) {
        SCOPED_TRACE(size);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
        bytes.back() = '!';
        WriteFileBytes(scratch.File("page.html"), bytes);
        ASSERT_TRUE(file.OpenMapped(Wide(scratch.Path()), u"page.html"));
        EXPECT_EQ(file.Mode(), FileAccess::FILE_MAPPED);
        ASSERT_EQ(file.Size(), size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.View()), bytes.size()), bytes);
        EXPECT_TRUE(file.AdvanceCursor(size));
        EXPECT_FALSE(file.AdvanceCursor(1));
        file.Close();
        EXPECT_EQ(file.View(), nullptr);
    }
}

// Beneath a folder a file is opened for at most the bytes asked: a longer one gives its first
// bytes and its length, however large it is.
TEST(FileAccessMappedTest, BeneathAFolderAtMostTheLimitIsMapped) {
    ScratchFolder scratch;
    constexpr std::uint64_t LIMIT = 4 * FileAccess::READ_WHOLE_LIMIT;
    constexpr std::uint64_t SPARSE = 5ull << 30;  // past 32 bits, holding no data
    const std::string head = "<html>the head</html>";
    WriteFileBytes(scratch.File("huge.html"), head);
    ASSERT_EQ(::truncate(scratch.File("huge.html").c_str(), static_cast<off_t>(SPARSE)), 0);
    WriteFileBytes(scratch.File("small.html"), head);
    UniqueFd folder(::open(scratch.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    FileAccess file;

    ASSERT_TRUE(file.OpenMappedBeneath(folder.Get(), "huge.html", LIMIT));
    EXPECT_EQ(file.FullPath(), "huge.html");
    EXPECT_EQ(file.Size(), LIMIT);
    EXPECT_EQ(file.WholeSize(), SPARSE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.View()), head.size()), head);
    EXPECT_EQ(file.View()[LIMIT - 1], 0);
    file.ReleaseViewBefore(LIMIT);

    ASSERT_TRUE(file.OpenMappedBeneath(folder.Get(), "small.html", LIMIT));
    EXPECT_EQ(file.Size(), head.size());
    EXPECT_EQ(file.WholeSize(), head.size());
    ASSERT_TRUE(file.OpenMappedBeneath(folder.Get(), "small.html", 6));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.View()), file.Size()), "<html>");

    EXPECT_FALSE(file.OpenMappedBeneath(folder.Get(), "../outside.html", LIMIT));
    EXPECT_EQ(file.ErrorCode(), EXDEV);
    EXPECT_FALSE(file.OpenMappedBeneath(folder.Get(), std::string_view("a\0b", 3), LIMIT));
    EXPECT_EQ(file.ErrorCode(), EINVAL);
}

// Another process may cut a page file short while the crawl reads it. What was read when the
// file was opened stays readable, whatever happens to the file after: an access never faults
// (a file mapped into memory would kill the reader with SIGBUS here). The child process
// keeps such a fault from taking the test program with it.
TEST(FileAccessMappedTest, AFileCutShortAfterOpeningKeepsWhatWasRead) {
    ScratchFolder scratch;
    const std::string path = scratch.File("page.html");
    std::string bytes(static_cast<std::size_t>(3 * FileAccess::READ_WHOLE_LIMIT), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
    WriteFileBytes(path, bytes);
    test::ForkedWork reader;
    ASSERT_TRUE(reader.Start([&] {
        FileAccess file;
        if (!file.OpenMapped(Wide(scratch.Path()), u"page.html") || file.Size() != bytes.size()) {
            return false;
        }
        if (::truncate(path.c_str(), 0) != 0) return false;
        return std::string(reinterpret_cast<const char*>(file.View()), file.Size()) == bytes;
    }));
    const int status = reader.Wait();
    EXPECT_TRUE(test::ForkedWork::Succeeded(status)) << "wait status " << status;
}

TEST(FileAccessMappedTest, MissingAndEmptyFilesAreNotMapped) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("empty.html"), "");
    for (const char16_t* name : {u"missing.html", u"empty.html"}) {
        FileAccess file;
        EXPECT_FALSE(file.OpenMapped(Wide(scratch.Path()), name));
        EXPECT_EQ(file.Mode(), FileAccess::FILE_CLOSED);
        EXPECT_EQ(file.View(), nullptr);
    }
}

TEST(FileAccessMappedTest, ReadOnlyFileIsMapped) {
    ScratchFolder scratch;
    WriteFileBytes(scratch.File("page.html"), "read only");
    ASSERT_EQ(::chmod(scratch.File("page.html").c_str(), 0444), 0);
    EXPECT_TRUE(test::RunUnprivileged([&] {
        FileAccess file;
        return file.OpenMapped(Wide(scratch.Path()), u"page.html") && file.Size() == 9 &&
               std::memcmp(file.View(), "read only", 9) == 0;
    }));
}

TEST(FileAccessTest, CloseWithoutOpenIsHarmless) {
    FileAccess file;
    file.Close();
    file.Close();
    EXPECT_EQ(file.Mode(), FileAccess::FILE_CLOSED);
}

}  // namespace
}  // namespace bw

/*
 * Drives LogEcho through a real pipe, with the test holding both ends and deciding when, if ever,
 * the echoed lines are read. It covers a reader that keeps up, one that starts only after the
 * lines were written, and one that does not come before the echo is destroyed. In the last two,
 * LogEcho lives in an inner block so that its destructor runs at a known point, before the write
 * end is closed and the received text is checked.
 */
#include "app/rules/log_echo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Both ends of a pipe, closed when the test is done with them.
class Pipe {
public:
    Pipe()
    {
        if (::pipe(ends_) != 0)
            throw std::runtime_error("no pipe");
    }
    ~Pipe()
    {
        close_write_end();
        ::close(ends_[0]);
    }
    // A copy would own the same two descriptors and close them a second time.
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read_end() const { return ends_[0]; }
    int write_end() const { return ends_[1]; }
    void close_write_end()
    {
        // The exchange leaves -1 behind, so the destructor does not close the descriptor again
        // after a test has closed it early.
        if (ends_[1] >= 0)
            ::close(std::exchange(ends_[1], -1));
    }
    // The smallest pipe the kernel allows, so that a few lines fill it.
    void shrink() { ::fcntl(ends_[1], F_SETPIPE_SZ, 4096); }

    std::string read_exactly(std::size_t count) const
    {
        std::string bytes(count, '\0');
        std::size_t done = 0;
        while (done < count) {
            // A read on a pipe may give fewer bytes than asked for, hence the loop; at the end of
            // the data or on an error the result is shorter than count.
            const ssize_t got = ::read(ends_[0], bytes.data() + done, count - done);
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
        bytes.resize(done);
        return bytes;
    }
    std::string read_to_end() const
    {
        std::string bytes;
        char chunk[4096];
        // Read gives 0 only once every write end is closed, so a caller must see to that or this
        // loop waits for ever.
        while (const ssize_t got = ::read(ends_[0], chunk, sizeof chunk)) {
            if (got < 0)
                break;
            bytes.append(chunk, std::size_t(got));
        }
        return bytes;
    }

private:
    int ends_[2] = {-1, -1};
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line of the same width, so that the queue's bound holds a known number of them.
std::string numbered_line(int number)
{
    std::string line = "[Open] line " + std::to_string(1000 + number) + ' ';
    return line.append(100 - line.size(), 'x');
}

std::optional<int> skipped_count(const std::string& line)
{
    static const std::regex notice(R"(\[Log\] (\d+) lines skipped: standard output was not being read)");
    std::smatch match;
    if (!std::regex_match(line, match, notice))
        return std::nullopt;
    return std::stoi(match[1]);
}

TEST(LogEcho, WritesEachLineAtOnceAndInOrderWhileTheReaderKeepsUp)
{
    Pipe pipe;
    LogEcho echo(pipe.write_end());
    for (const std::string line : {"[Init] Base directory: /x", "[Open] Opened Orvel 1 with 2 pages.", ""}) {
        echo.write_line(line);
        // Read while the echo is still alive, which shows that a line goes out without waiting for
        // a later one or for the destructor. The extra byte is the line feed.
        EXPECT_EQ(pipe.read_exactly(line.size() + 1), line + '\n');
    }
}

// Walks the echoed lines: each notice must stand exactly where its skipped lines would have been.
void expect_lines_in_order_with_gaps_counted(const std::vector<std::string>& lines, int line_count)
{
    int expected = 0;
    for (const std::string& line : lines) {
        if (const std::optional<int> skipped = skipped_count(line))
            expected += *skipped;
        else
            EXPECT_EQ(line, numbered_line(expected++));
    }
    EXPECT_EQ(expected, line_count);
}

TEST(LogEcho, AnUnreadPipeNeverHoldsTheCallerAndTheSkippedLinesAreCounted)
{
    constexpr int LINE_COUNT = 300;
    Pipe pipe;
    pipe.shrink();
    std::string received;
    std::thread late_reader;
    {
        // Room for ten lines of 101 bytes with their line feeds. The 300 lines come to 30,300
        // bytes, far more than this queue and the small pipe hold together, so some have to be
        // skipped.
        LogEcho echo(pipe.write_end(), 10 * (numbered_line(0).size() + 1));
        for (int n = 0; n < LINE_COUNT; ++n)
            echo.write_line(numbered_line(n));
        // Started after the last write but before the closing brace, so the echo's destructor has
        // a reader for what is still queued.
        late_reader = std::thread([&] { received = pipe.read_to_end(); });
    }
    // The reader ends only when the write end is closed, so joining first would hang. The join
    // must in turn come before received is read here.
    pipe.close_write_end();
    late_reader.join();

    const std::vector<std::string> lines = lines_of(received);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(skipped_count(lines.back())) << "the last lines were skipped: " << lines.back();
    expect_lines_in_order_with_gaps_counted(lines, LINE_COUNT);
}

TEST(LogEcho, GivesUpAtExitOnAReaderThatNeverComes)
{
    Pipe pipe;
    pipe.shrink();
    {
        LogEcho echo(pipe.write_end());
        // One line larger than the shrunk pipe, so it cannot be written whole while nobody reads.
        echo.write_line(std::string(100000, 'x'));
    }
    // The same thread reads next, and it would block for ever with the write end still open.
    pipe.close_write_end();
    const std::string received = pipe.read_to_end();
    EXPECT_LT(received.size(), 100000u);
    EXPECT_EQ(received, std::string(received.size(), 'x'));
}

}  // namespace

// The hand-over channel between two starts of the reader: a path goes across whole and waits until
// the reader takes it, the latest one winning; every sender is answered at once whatever the reader
// does, a sender never waits long whatever the other end does, and nothing but a sound full path
// is taken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/system/InstanceChannel.h"
#include "platform/system/NativePath.h"
#include "tests/platform/system/TempFolder.h"

namespace quillo::platform {
namespace {

constexpr std::string_view kName = "dGVzdC1jaGFubmVsLW5hbWU/";  // '/' becomes '_' in the file name

class InstanceChannelTest : public ::testing::Test {
protected:
    std::string SocketPath() const { return InstanceChannelPath(kName, folder_.Path()); }

    sockaddr_un Address() const {
        const std::string path = SocketPath();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return address;
    }

    // A connected client socket, or -1.
    int Connect() const {
        const sockaddr_un address = Address();
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Writes raw bytes to the listener as a client that does not follow the protocol would, and
    // gives whether it was answered.
    bool SendRaw(const std::string& bytes) const {
        const int fd = Connect();
        if (fd < 0) return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        char answer = 0;
        const bool answered = read(fd, &answer, 1) == 1;
        close(fd);
        return answered;
    }

    // Waits (in real time: the channel's thread runs on its own) until the condition holds.
    static bool WaitUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 400; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempFolder folder_;
};

TEST_F(InstanceChannelTest, TheSocketLiesBesideTheLockAndOnlyTheUserMayUseIt) {
    EXPECT_EQ(InstanceChannelPath(kName, folder_.Path()), folder_ / "dGVzdC1jaGFubmVsLW5hbWU_.sock");
    InstanceChannelListener listener(kName, folder_.Path());
    ASSERT_TRUE(listener.IsListening());
    struct stat st {};
    ASSERT_EQ(lstat(listener.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstanceChannelTest, APathGoesAcrossWholeAndTheSocketGoesWithTheListener) {
    std::atomic<int> told{0};
    const std::u16string path = u"/home/user/Книги/war and peace.txt";
    {
        InstanceChannelListener listener(kName, folder_.Path());
        listener.Start([&] { ++told; });
        EXPECT_TRUE(HandPathToRunningInstance(path, kName, folder_.Path()));
        ASSERT_TRUE(WaitUntil([&] { return told > 0; }));
        EXPECT_EQ(listener.TakeLatest(), path);
        EXPECT_EQ(listener.TakeLatest(), std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    // Nobody listens any more: the hand-over fails rather than hangs.
    EXPECT_FALSE(HandPathToRunningInstance(path, kName, folder_.Path()));
}

TEST_F(InstanceChannelTest, ANameThatIsNotUtf8GoesAcrossByItsBytes) {
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([] {});
    const std::u16string path = FromNativePath("/books/n\xFF\xC0\xAF.txt");
    EXPECT_TRUE(HandPathToRunningInstance(path, kName, folder_.Path()));
    const std::optional<std::u16string> taken = listener.TakeLatest();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(ToNativePath(*taken), "/books/n\xFF\xC0\xAF.txt");
}

TEST_F(InstanceChannelTest, AConnectionBeforeStartIsAnsweredOnceItRunsAndTheLatestPathWins) {
    std::atomic<int> told{0};
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Offer(u"/first.txt");
    std::thread second([&] { EXPECT_TRUE(HandPathToRunningInstance(u"/second.txt", kName, folder_.Path())); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    listener.Start([&] { ++told; });
    second.join();
    EXPECT_GT(told, 0);
    EXPECT_EQ(listener.TakeLatest(), u"/second.txt");
    EXPECT_EQ(listener.TakeLatest(), std::nullopt);
}

TEST_F(InstanceChannelTest, APathLeftWaitingIsToldOfAgainUntilItIsTaken) {
    std::atomic<int> told{0};
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([&] { ++told; });
    EXPECT_TRUE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
    // The reader is busy: it takes nothing, and hears of the book again and again.
    ASSERT_TRUE(WaitUntil([&] { return told >= 3; }));
    EXPECT_EQ(listener.TakeLatest(), u"/book.txt");
    // Taken: the reminders stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int afterTaking = told;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(told, afterTaking);
}

TEST_F(InstanceChannelTest, EverySenderIsAnsweredWhileTheReaderTakesNothing) {
    // A reader held by a message box takes nothing for as long as the box is open. Far more
    // senders than the listen backlog holds are all answered, each in turn, and only the last
    // book waits.
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([] {});
    for (int i = 0; i < 200; ++i) {
        const std::u16string path = u"/books/" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".txt";
        ASSERT_TRUE(HandPathToRunningInstance(path, kName, folder_.Path())) << i;
    }
    EXPECT_EQ(listener.TakeLatest(), u"/books/r.txt");  // 199 % 26 == 17
}

TEST_F(InstanceChannelTest, SilentConnectionsDoNotHoldUpASender) {
    // Clients that connect and never write are read side by side with the others, and dropped
    // after a while; a sender that comes after them is answered within its own deadline.
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([] {});
    std::vector<int> silent;
    for (int i = 0; i < 10; ++i) {
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    EXPECT_TRUE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
    EXPECT_EQ(listener.TakeLatest(), u"/book.txt");
    // The silent ones are closed by the listener in the end: each reads the end of its stream.
    for (const int fd : silent) {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 5000), 1);
        char byte = 0;
        EXPECT_EQ(read(fd, &byte, 1), 0);
        close(fd);
    }
}

TEST_F(InstanceChannelTest, ASenderGivesUpInAboutTwoSecondsWhateverTheOtherEndDoes) {
    // Something holds the socket's name but is no listener that answers: one that never accepts
    // and whose backlog is full (a connect would block for ever), and one whose connections are
    // accepted by the system but never read.
    struct Case {
        const char* what;
        bool fillBacklog;
    };
    for (const Case& c : {Case{"a full backlog", true}, Case{"no answer", false}}) {
        SCOPED_TRACE(c.what);
        unlink(SocketPath().c_str());
        const sockaddr_un address = Address();
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(server, 0), 0);
        std::vector<int> fillers;
        while (c.fillBacklog && fillers.size() < 100) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                break;
            }
            fillers.push_back(fd);
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
        // A loose bound: the sender has a deadline at all (without one it would wait for ever).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
        for (const int fd : fillers) close(fd);
        close(server);
    }
}

TEST_F(InstanceChannelTest, OnlySoundFullPathsAreTaken) {
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([] {});
    EXPECT_FALSE(SendRaw("relative/book.txt"));
    EXPECT_FALSE(SendRaw(""));
    EXPECT_FALSE(SendRaw(std::string("/a\0b.txt", 8)));
    EXPECT_FALSE(SendRaw("/" + std::string(20000, 'x')));
    EXPECT_EQ(listener.TakeLatest(), std::nullopt);
    EXPECT_TRUE(HandPathToRunningInstance(u"/good.txt", kName, folder_.Path()));
    EXPECT_EQ(listener.TakeLatest(), u"/good.txt");
}

TEST(HandedPathMessage, OnlyAFullPathOfReasonableLengthWithoutNulIsAPath) {
    struct Case {
        std::string message;
        std::optional<std::u16string> path;
    };
    const Case cases[] = {
        {"/book.txt", u"/book.txt"},
        {"/", u"/"},
        {"/Книги/война.txt", u"/Книги/война.txt"},
        {"/n\xFF.txt", u"/n\xDCFF.txt"},
        {"", std::nullopt},
        {"book.txt", std::nullopt},
        {" /book.txt", std::nullopt},
        {std::string("/a\0b", 4), std::nullopt},
        {"/" + std::string(kMaxHandedPathBytes - 1, 'x'), u"/" + std::u16string(kMaxHandedPathBytes - 1, u'x')},
        {"/" + std::string(kMaxHandedPathBytes, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHandedPath(c.message), c.path) << c.message.substr(0, 40);
    }
}

TEST_F(InstanceChannelTest, ASocketFileLeftBehindIsReplaced) {
    {
        // A reader that ended without removing its socket: bound, then gone.
        const sockaddr_un address = Address();
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
        ASSERT_TRUE(std::filesystem::exists(SocketPath()));
    }
    InstanceChannelListener listener(kName, folder_.Path());
    ASSERT_TRUE(listener.IsListening());
    listener.Start([] {});
    EXPECT_TRUE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
    EXPECT_EQ(listener.TakeLatest(), u"/book.txt");
}

}  // namespace
}  // namespace quillo::platform

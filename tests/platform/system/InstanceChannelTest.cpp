// The hand-over channel between two starts of the reader: a path goes across whole, is offered
// until it is taken, and nothing but a sound full path is taken.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system/InstanceChannel.h"
#include "tests/platform/system/TempFolder.h"

namespace quillo::platform {
namespace {

constexpr std::string_view kName = "dGVzdC1jaGFubmVsLW5hbWU/";  // '/' becomes '_' in the file name

class InstanceChannelTest : public ::testing::Test {
protected:
    // What the listener's receiver was given, safe to read from the test's thread.
    struct Received {
        std::mutex mutex;
        std::vector<std::u16string> paths;
        int offers = 0;
        int refuseFirst = 0;  // how many offers to turn down before taking

        bool Take(const std::u16string& path) {
            std::lock_guard lock(mutex);
            ++offers;
            if (refuseFirst > 0) {
                --refuseFirst;
                return false;
            }
            paths.push_back(path);
            return true;
        }
        std::vector<std::u16string> Paths() {
            std::lock_guard lock(mutex);
            return paths;
        }
    };

    // Waits (in real time: the channel's thread runs on its own) until n paths were taken.
    bool WaitForPaths(Received& received, std::size_t n) {
        for (int i = 0; i < 400; ++i) {
            if (received.Paths().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Writes raw bytes to the listener as a client that does not follow the protocol would.
    void SendRaw(const std::string& bytes) {
        const std::string path = InstanceChannelPath(kName, folder_.Path());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        char answer = 0;
        [[maybe_unused]] const ssize_t got = read(fd, &answer, 1);
        close(fd);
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
    Received received;
    const std::u16string path = u"/home/user/Книги/war and peace.txt";
    {
        InstanceChannelListener listener(kName, folder_.Path());
        listener.Start([&](const std::u16string& p) { return received.Take(p); });
        EXPECT_TRUE(HandPathToRunningInstance(path, kName, folder_.Path()));
        ASSERT_TRUE(WaitForPaths(received, 1));
        EXPECT_EQ(received.Paths(), std::vector<std::u16string>{path});
    }
    EXPECT_FALSE(std::filesystem::exists(InstanceChannelPath(kName, folder_.Path())));
    // Nobody listens any more: the hand-over fails rather than hangs.
    EXPECT_FALSE(HandPathToRunningInstance(path, kName, folder_.Path()));
}

TEST_F(InstanceChannelTest, AConnectionBeforeStartWaitsAndAnOfferedPathComesInOrder) {
    Received received;
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Offer(u"/first.txt");
    std::thread second([&] { EXPECT_TRUE(HandPathToRunningInstance(u"/second.txt", kName, folder_.Path())); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    listener.Start([&](const std::u16string& p) { return received.Take(p); });
    second.join();
    ASSERT_TRUE(WaitForPaths(received, 2));
    EXPECT_EQ(received.Paths(), (std::vector<std::u16string>{u"/first.txt", u"/second.txt"}));
}

TEST_F(InstanceChannelTest, APathNotTakenIsOfferedAgain) {
    Received received;
    received.refuseFirst = 2;
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([&](const std::u16string& p) { return received.Take(p); });
    EXPECT_TRUE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
    ASSERT_TRUE(WaitForPaths(received, 1));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.offers, 3);
}

TEST_F(InstanceChannelTest, OnlySoundFullPathsAreTaken) {
    Received received;
    InstanceChannelListener listener(kName, folder_.Path());
    listener.Start([&](const std::u16string& p) { return received.Take(p); });
    SendRaw("relative/book.txt");
    SendRaw("");
    SendRaw(std::string("/a\0b.txt", 8));
    SendRaw("/" + std::string(20000, 'x'));
    EXPECT_TRUE(HandPathToRunningInstance(u"/good.txt", kName, folder_.Path()));
    ASSERT_TRUE(WaitForPaths(received, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(received.Paths(), std::vector<std::u16string>{u"/good.txt"});
}

TEST_F(InstanceChannelTest, ASocketFileLeftBehindIsReplaced) {
    {
        // A reader that ended without removing its socket: bound, then gone.
        const std::string path = InstanceChannelPath(kName, folder_.Path());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    Received received;
    InstanceChannelListener listener(kName, folder_.Path());
    ASSERT_TRUE(listener.IsListening());
    listener.Start([&](const std::u16string& p) { return received.Take(p); });
    EXPECT_TRUE(HandPathToRunningInstance(u"/book.txt", kName, folder_.Path()));
    EXPECT_TRUE(WaitForPaths(received, 1));
}

}  // namespace
}  // namespace quillo::platform

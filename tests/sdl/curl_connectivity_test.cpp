// The connectivity probe against a tiny web server on the loopback address, and against a
// port where nothing listens.
#include "platform/sdl/curl_connectivity.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/stage.h"
#include "platform/headless/headless_platform.h"

namespace zoo {
namespace {

using namespace std::chrono_literals;

// Answers every request on 127.0.0.1 with the given status line, and keeps the requests.
class TinyServer {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect to url()
  // as soon as the constructor returns: the kernel holds the connection until serve() accepts it.
  explicit TinyServer(std::string status = "204 No Content") : status_(std::move(status)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which has the kernel pick a free one; getsockname then reads
    // back which one it was.
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: serve() polls and accepts on fd_ until it returns, so the socket is closed
  // only after the join. An idle server notices the flag within one poll timeout, 20 ms.
  ~TinyServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Returns a copy made under the lock, as the server's thread may append while the test reads.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The timeout brings the loop back to look at stop_; waiting in accept without one would
      // block the destructor's join when no client comes.
      if (poll(&p, 1, 20) <= 0) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buf[1024];
      // The headers may arrive in several pieces, so it reads on until the blank line that ends
      // them. A client that hangs up early leaves a partial or empty request, which is recorded as
      // well.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      {
        // Recorded before the answer is written, so a client that has its answer can count on
        // finding its request in requests().
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      const std::string answer = "HTTP/1.1 " + status_ + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)!write(client, answer.data(), answer.size());
      close(client);
    }
  }

  std::string status_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  // Started in the constructor's body, when the mutex and the vector declared below it already
  // exist.
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// A loopback port where nothing listens.
std::string closedPortUrl() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket was bound but never listened, and closing it gives the port back, so a connection
  // there is refused at once instead of timing out.
  close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

class CurlConnectivityTest : public ::testing::Test {
 protected:
  // curl takes proxies from the environment; with one set, the requests could go to the proxy
  // instead of the loopback server, and its answer would be mistaken for the server's.
  void SetUp() override {
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
  }
  // Steps the stage until the monitor has reported n times or the time is up.
  void waitForReports(std::vector<bool>& reports, size_t n, std::chrono::milliseconds limit = 3000ms) {
    // The limit runs on real time, not on the fixture's virtual clock, because the monitor's
    // worker and the network do. Running out of time is not a failure here: callers check the
    // count themselves.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (reports.size() < n && std::chrono::steady_clock::now() < until) {
      stage.step();
      std::this_thread::sleep_for(5ms);
    }
  }
  // Declared before the stage, which is built on it and so must be destroyed first.
  VirtualClock clock;
  Stage stage{clock};
};

TEST_F(CurlConnectivityTest, AnyHttpAnswerCountsAsReachable) {
  struct Case {
    const char* status;
  };
  for (const Case& c : {Case{"204 No Content"}, Case{"404 Not Found"}, Case{"503 Service Unavailable"}}) {
    SCOPED_TRACE(c.status);
    TinyServer server(c.status);
    EXPECT_TRUE(CurlConnectivity::probe(server.url()));
  }
  EXPECT_FALSE(CurlConnectivity::probe(closedPortUrl()));
  EXPECT_FALSE(CurlConnectivity::probe("not a web address"));
  EXPECT_FALSE(CurlConnectivity::probe("file:///etc/hostname"));  // only http and https
}

TEST_F(CurlConnectivityTest, TheProbeAsksOnlyForHeadersAndSaysWhoItIs) {
  TinyServer server;
  ASSERT_TRUE(CurlConnectivity::probe(server.url()));
  // Exactly one request: the probe neither retries nor asks again with another method.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // rfind from position 0 can match only at the very start, so this reads as "begins with".
  EXPECT_EQ(requests[0].rfind("HEAD / HTTP/1.1\r\n", 0), 0u) << requests[0];
  EXPECT_NE(requests[0].find("User-Agent: SevenDayZoo\r\n"), std::string::npos) << requests[0];
  EXPECT_EQ(requests[0].find("Cookie"), std::string::npos);
}

TEST_F(CurlConnectivityTest, AMonitorReportsOnTheGameThreadAtStartAndEveryPeriod) {
  TinyServer server;
  CurlConnectivity connectivity(stage, 100);
  auto monitor = connectivity.create(server.url());
  std::vector<bool> reports;
  const auto gameThread = std::this_thread::get_id();
  bool onGameThread = true;
  monitor->status.attach(*monitor, "r", [&](bool up) {
    reports.push_back(up);
    // Once false it stays false, so a single report from another thread fails the test.
    onGameThread = onGameThread && std::this_thread::get_id() == gameThread;
  });
  std::this_thread::sleep_for(150ms);
  stage.step();
  EXPECT_TRUE(reports.empty());  // nothing before start
  monitor->start();
  monitor->start();  // a second start keeps the one worker
  waitForReports(reports, 3);
  // At least three, as one step may deliver more than one report; the assertion also guards the
  // indexing below.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_TRUE(reports[0] && reports[1] && reports[2]);
  EXPECT_TRUE(onGameThread);
  monitor->stopMonitor();
  // The stage is not stepped between the stop and the step below, so a report queued earlier would
  // come out there and raise the count.
  const size_t stopped = reports.size();
  std::this_thread::sleep_for(250ms);
  stage.step();
  EXPECT_EQ(reports.size(), stopped);  // nothing after stop, not even a report already queued
}

TEST_F(CurlConnectivityTest, OfflineNothingIsContactedAndTheAddressIsReportedUnreachable) {
  // A server that would answer: any contact would succeed and show up in its requests.
  TinyServer server;
  CurlConnectivity connectivity(stage, 50, /*offline=*/true);
  auto monitor = connectivity.create(server.url());
  ASSERT_NE(monitor, nullptr);
  std::vector<bool> reports;
  monitor->status.attach(*monitor, "r", [&](bool up) { reports.push_back(up); });
  monitor->start();
  waitForReports(reports, 1);
  ASSERT_GE(reports.size(), 1u);
  EXPECT_FALSE(reports[0]);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CurlConnectivityTest, AnUnreachableAddressIsReported) {
  CurlConnectivity connectivity(stage);
  auto monitor = connectivity.create(closedPortUrl());
  std::vector<bool> reports;
  monitor->status.attach(*monitor, "r", [&](bool up) { reports.push_back(up); });
  monitor->start();
  waitForReports(reports, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0]);
}

TEST_F(CurlConnectivityTest, StoppingAndDestroyingAreQuickAndReportsAfterwardsAreDropped) {
  // A server that accepts but never answers: the probe is waiting on the network when we stop.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // Without an accept the kernel still completes the connection from the backlog, so the probe
  // connects and then waits for an answer that never comes.
  listen(fd, 8);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  CurlConnectivity connectivity(stage);
  {
    auto monitor = connectivity.create(silent);
    monitor->start();
    std::this_thread::sleep_for(100ms);
    const auto started = std::chrono::steady_clock::now();
    monitor.reset();  // destroyed mid-probe
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
  }
  {
    // A report left in the stage's queue by a monitor destroyed since touches nothing.
    TinyServer server;
    auto monitor = connectivity.create(server.url());
    int reports = 0;
    monitor->status.attach(*monitor, "r", [&](bool) { ++reports; });
    monitor->start();
    // Waits for the request without stepping the stage, so that the report stays undelivered.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (server.requests().empty() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    // Time for the answer to travel back and the worker to queue its report before the monitor
    // goes.
    std::this_thread::sleep_for(50ms);
    monitor.reset();
    stage.step();
    EXPECT_EQ(reports, 0);
  }
  close(fd);
}

// A stand-in for the game's program in probe mode: a shell script that checks its arguments,
// notes the address it was given, and exits with a status (or hangs).
std::string probeScript(const std::string& name, const std::string& body) {
  const std::string path = ::testing::TempDir() + "zoo-probe-" + name + ".sh";
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. $0 is the script's own path, which puts the address in a file beside it, the path plus
  // ".url".
  std::ofstream(path) << "#!/bin/sh\n[ \"$1\" = --probe-connectivity ] || exit 9\necho \"$2\" > \"$0.url\"\n"
                      << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

TEST_F(CurlConnectivityTest, AProbeInAProcessOfItsOwnAnswersWithItsExitStatus) {
  struct Case {
    const char* name;
    const char* body;
    bool reachable;
  };
  // The crashing script kills its own shell, so it ends by a signal with no exit status of its
  // own; that must count as unreachable, like exit 1.
  for (const Case& c :
       {Case{"answers", "exit 0", true}, Case{"fails", "exit 1", false}, Case{"crashes", "kill -SEGV $$", false}}) {
    SCOPED_TRACE(c.name);
    const std::string program = probeScript(c.name, c.body);
    EXPECT_EQ(CurlConnectivity::probeInProcess(program, "https://zoo.invalid/"), c.reachable);
    std::string url;
    // The noted address proves that the script ran and got past its argument check, so a false
    // answer comes from the body's ending and not from a failed start.
    std::getline(std::ifstream(program + ".url"), url);
    EXPECT_EQ(url, "https://zoo.invalid/");
  }
  EXPECT_FALSE(CurlConnectivity::probeInProcess(::testing::TempDir() + "zoo-no-such-program", "https://zoo.invalid/"));

  // A probe that hangs is killed soon after its monitor stops.
  const std::string hangs = probeScript("hangs", "exec sleep 30");
  std::atomic<bool> cancel{false};
  // probeInProcess blocks this thread, so the flag has to be raised from another one.
  std::thread stopper([&] {
    std::this_thread::sleep_for(100ms);
    cancel = true;
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(CurlConnectivity::probeInProcess(hangs, "https://zoo.invalid/", &cancel));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  stopper.join();
}

TEST_F(CurlConnectivityTest, AMonitorWithAProbeProgramReportsWhatTheProgramAnswers) {
  // A period far longer than the test, so that the first report is the only one.
  CurlConnectivity connectivity(stage, 60'000);
  connectivity.setProbeProgram(probeScript("monitor", "exit 0"));
  // Names under .invalid never resolve, so a true report can come only from the program.
  auto monitor = connectivity.create("https://zoo.invalid/");
  std::vector<bool> reports;
  monitor->status.attach(*monitor, "r", [&](bool up) { reports.push_back(up); });
  monitor->start();
  waitForReports(reports, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0]);
}

}  // namespace
}  // namespace zoo

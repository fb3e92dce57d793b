// --offline: the window's connectivity monitor never probes and reports "not reachable".
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/stage.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/curl_connectivity.h"

namespace zoo {
namespace {

using namespace std::chrono_literals;

TEST(Offline, TheMonitorReportsNotReachableWithoutAsking) {
  // A port that takes connections and never answers: a probe would wait out its timeout there,
  // and its connection would show as pending.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 8), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  VirtualClock clock;
  Stage stage{clock};
  CurlConnectivity offline(stage, CurlConnectivity::kDefaultPeriodMs, true);
  auto monitor = offline.create(url);
  std::vector<bool> reports;
  HandlerOwner owner;
  monitor->status.attach(owner, "test", [&](bool reachable) { reports.push_back(reachable); });
  monitor->start();
  const auto until = std::chrono::steady_clock::now() + 2s;
  while (reports.empty() && std::chrono::steady_clock::now() < until) {
    stage.step();
    std::this_thread::sleep_for(5ms);
  }
  monitor->stopMonitor();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0]);
  pollfd p{fd, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0) << "the monitor connected";
  close(fd);
}

}  // namespace
}  // namespace zoo

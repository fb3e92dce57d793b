#include "platform/sdl/curl_connectivity.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace zoo {

namespace {

constexpr int kPollMs = 50;  // how soon a probe in progress notices that its monitor stops

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Headers are read and dropped.
size_t ignoreData(char*, size_t size, size_t count, void*) { return size * count; }

// What the game's thread and a monitor's worker share. It outlives both: a report still
// waiting in the stage's queue when the monitor ends finds stopped set and does nothing.
struct ProbeState {
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<bool> stopped{false};
};

class CurlMonitor final : public ConnectivityMonitor {
 public:
  CurlMonitor(Stage& stage, std::string url, double periodMs, bool offline)
      : stage_(stage), url_(std::move(url)), period_(periodMs), offline_(offline) {}
  ~CurlMonitor() override { stopMonitor(); }

  void start() override {
    if (worker_.joinable()) return;
    state_ = std::make_shared<ProbeState>();
    worker_ = std::thread([this, state = state_, life = lifeToken()] { work(state, life); });
  }

  void stopMonitor() override {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->stopped = true;
    }
    state_->wake.notify_all();
    worker_.join();
    state_.reset();
  }

 private:
  // The worker: probe, report, wait a period (or until stopped), again.
  void work(std::shared_ptr<ProbeState> state, std::weak_ptr<char> life) {
    const auto period = std::chrono::duration<double, std::milli>(period_);
    while (!state->stopped) {
      const bool reachable = !offline_ && CurlConnectivity::probe(url_, &state->stopped);
      if (state->stopped) break;
      stage_.post([this, state, life, reachable] {
        if (!state->stopped && !life.expired()) status.emit(reachable);
      });
      std::unique_lock<std::mutex> lock(state->mutex);
      state->wake.wait_for(lock, period, [&] { return state->stopped.load(); });
    }
  }

  Stage& stage_;
  std::string url_;
  double period_;
  bool offline_;
  std::shared_ptr<ProbeState> state_;
  std::thread worker_;
};

}  // namespace

CurlConnectivity::CurlConnectivity(Stage& stage, double periodMs, bool offline)
    : stage_(stage), periodMs_(periodMs), offline_(offline) {
  initCurlOnce();
}

std::unique_ptr<ConnectivityMonitor> CurlConnectivity::create(std::string_view url) {
  return std::make_unique<CurlMonitor>(stage_, std::string(url), periodMs_, offline_);
}

bool CurlConnectivity::probe(const std::string& url, const std::atomic<bool>* cancel) {
  initCurlOnce();
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // a HEAD request: the headers are answer enough
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // never a signal on a worker thread
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is an answer too
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ignoreData);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ignoreData);

  // The multi interface lets the probe look at the cancel flag while it waits on the network.
  CURLM* multi = curl_multi_init();
  if (!multi) {
    curl_easy_cleanup(easy);
    return false;
  }
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_COULDNT_CONNECT;
  int running = 1;
  bool cancelled = false;
  while (running) {
    if (cancel && cancel->load()) {
      cancelled = true;
      break;
    }
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  curl_easy_cleanup(easy);
  if (cancelled) return false;
  return result == CURLE_OK || code > 0;
}

}  // namespace zoo

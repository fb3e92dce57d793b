#include "platform/sdl/curl_connectivity.h"

#include <SDL_loadso.h>
#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

extern "C" char** environ;

namespace zoo {

namespace {

constexpr int kPollMs = 50;  // how soon a probe in progress notices that its monitor stops

// libcurl is loaded when the first probe runs, on its monitor's thread, not when the program
// starts: it and the thirty libraries it needs (TLS, Kerberos, LDAP, SSH...) took some 10 ms
// of every start before the first frame, for a probe that runs beside the game anyway.
constexpr const char* kCurlLibraries[] = {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so", "libcurl.4.dylib",
                                          "libcurl.dll"};

// The libcurl functions the probe calls.
struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;
};

template <class F>
bool bind(void* library, F& into, const char* name) {
  into = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  return into != nullptr;
}

// libcurl, loaded and started once (it stays loaded for the run); nullptr when it is not
// there, which is said once: every probe then answers "not reachable".
const Curl* curl() {
  static Curl loaded;
  static const Curl* result = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = nullptr;
    for (const char* name : kCurlLibraries)
      if ((library = SDL_LoadObject(name)) != nullptr) break;
    Curl& c = loaded;
    const bool all =
        library && bind(library, c.globalInit, "curl_global_init") && bind(library, c.easyInit, "curl_easy_init") &&
        bind(library, c.easySetopt, "curl_easy_setopt") && bind(library, c.easyGetinfo, "curl_easy_getinfo") &&
        bind(library, c.easyCleanup, "curl_easy_cleanup") && bind(library, c.multiInit, "curl_multi_init") &&
        bind(library, c.multiAddHandle, "curl_multi_add_handle") &&
        bind(library, c.multiPerform, "curl_multi_perform") && bind(library, c.multiPoll, "curl_multi_poll") &&
        bind(library, c.multiInfoRead, "curl_multi_info_read") &&
        bind(library, c.multiRemoveHandle, "curl_multi_remove_handle") &&
        bind(library, c.multiCleanup, "curl_multi_cleanup");
    if (!all) {
      std::fprintf(stderr, "zoo: no connectivity probe: libcurl could not be loaded\n");
      return;
    }
    if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      std::fprintf(stderr, "zoo: no connectivity probe: libcurl did not start\n");
      return;
    }
    result = &loaded;
  });
  return result;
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
  CurlMonitor(Stage& stage, std::string url, double periodMs, bool offline, std::string program)
      : stage_(stage), url_(std::move(url)), period_(periodMs), offline_(offline), program_(std::move(program)) {}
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
      const bool reachable =
          !offline_ && (program_.empty() ? CurlConnectivity::probe(url_, &state->stopped)
                                         : CurlConnectivity::probeInProcess(program_, url_, &state->stopped));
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
  std::string program_;
  std::shared_ptr<ProbeState> state_;
  std::thread worker_;
};

}  // namespace

CurlConnectivity::CurlConnectivity(Stage& stage, double periodMs, bool offline)
    : stage_(stage), periodMs_(periodMs), offline_(offline) {}

std::unique_ptr<ConnectivityMonitor> CurlConnectivity::create(std::string_view url) {
  return std::make_unique<CurlMonitor>(stage_, std::string(url), periodMs_, offline_, program_);
}

bool CurlConnectivity::probeInProcess(const std::string& program, const std::string& url,
                                      const std::atomic<bool>* cancel) {
  std::string name = program, option = "--probe-connectivity", address = url;
  char* argv[] = {name.data(), option.data(), address.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // The probe gives up on its own after its timeout; past that and a little more it is stuck.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds + 2);
  while (true) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if ((cancel && cancel->load()) || std::chrono::steady_clock::now() > giveUp) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

bool CurlConnectivity::probe(const std::string& url, const std::atomic<bool>* cancel) {
  const Curl* c = curl();
  if (!c) return false;
  CURL* easy = c->easyInit();
  if (!easy) return false;
  c->easySetopt(easy, CURLOPT_URL, url.c_str());
  c->easySetopt(easy, CURLOPT_NOBODY, 1L);  // a HEAD request: the headers are answer enough
  c->easySetopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
  c->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  c->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);  // never a signal on a worker thread
  c->easySetopt(easy, CURLOPT_USERAGENT, kUserAgent);
  c->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  c->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect is an answer too
  c->easySetopt(easy, CURLOPT_HEADERFUNCTION, ignoreData);
  c->easySetopt(easy, CURLOPT_WRITEFUNCTION, ignoreData);

  // The multi interface lets the probe look at the cancel flag while it waits on the network.
  CURLM* multi = c->multiInit();
  if (!multi) {
    c->easyCleanup(easy);
    return false;
  }
  c->multiAddHandle(multi, easy);
  CURLcode result = CURLE_COULDNT_CONNECT;
  int running = 1;
  bool cancelled = false;
  while (running) {
    if (cancel && cancel->load()) {
      cancelled = true;
      break;
    }
    if (c->multiPerform(multi, &running) != CURLM_OK) break;
    if (running) c->multiPoll(multi, nullptr, 0, kPollMs, nullptr);
  }
  int queued = 0;
  while (CURLMsg* msg = c->multiInfoRead(multi, &queued))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
  long code = 0;
  c->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  c->multiRemoveHandle(multi, easy);
  c->multiCleanup(multi);
  c->easyCleanup(easy);
  if (cancelled) return false;
  return result == CURLE_OK || code > 0;
}

}  // namespace zoo

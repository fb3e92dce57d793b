#include "desktop/desktop_services.h"

#include <algorithm>
#include <initializer_list>

#include "desktop/ad_banner.h"
#include "desktop/exit_confirm.h"
#include "desktop/splash_ad.h"
#include "desktop/video_ad.h"
#include "engine/stage.h"

namespace zoo {

namespace {
constexpr std::size_t kSplashTitleArg = 1;  // "showSplashAD": placement, then the app's title
}  // namespace

// What the contexts share with the services; outlives them while a context still holds it.
struct DesktopServices::Hub {
  DesktopServices* host = nullptr;  // nullptr once the services are gone
  std::vector<Context*> contexts;   // every live context, of both services
};

class DesktopServices::Context : public ExtensionContext {
 public:
  Context(const std::shared_ptr<Hub>& hub, Service service) : hub_(hub), service_(service) {
    hub->contexts.push_back(this);
  }
  ~Context() override {
    if (auto hub = hub_.lock()) std::erase(hub->contexts, this);
  }
  std::string call(std::string_view function, const std::vector<std::string>& args) override {
    auto hub = hub_.lock();
    if (!hub || !hub->host) return {};
    return hub->host->handle(service_, function, args);
  }
  Service service() const { return service_; }

 private:
  std::weak_ptr<Hub> hub_;
  Service service_;
};

DesktopServices::DesktopServices(Stage& stage, std::string storeExtensionId, std::string adExtensionId,
                                 std::string appTitle)
    : stage_(stage),
      storeId_(std::move(storeExtensionId)),
      adId_(std::move(adExtensionId)),
      appTitle_(std::move(appTitle)),
      hub_(std::make_shared<Hub>()),
      adReady_(stage, kAdReadyMs) {
  hub_->host = this;
  adReady_.tick.attach(handlers_, "adReady", [this] {
    adReady_.stop();
    raise(Service::Ads, kReady);
  });
  // The banner stays up for the run: when the game changes its language, so does the banner.
  stage_.enterFrame.attach(handlers_, "bannerWords", [this] {
    if (AdBanner* b = banner_.get()) b->speak();
  });
}

DesktopServices::~DesktopServices() {
  hub_->host = nullptr;
  for (DisplayObject* p :
       std::initializer_list<DisplayObject*>{exit_.get(), banner_.get(), splash_.get(), video_.get()})
    dismiss(p);
  updateModal();
}

std::unique_ptr<ExtensionContext> DesktopServices::createContext(std::string_view extensionId) {
  if (extensionId == storeId_) return std::make_unique<Context>(hub_, Service::Store);
  if (extensionId == adId_) return std::make_unique<Context>(hub_, Service::Ads);
  return nullptr;
}

ExitConfirm* DesktopServices::exitConfirm() const { return exit_.get(); }
AdBanner* DesktopServices::banner() const { return banner_.get(); }
SplashAd* DesktopServices::splash() const { return splash_.get(); }
VideoAd* DesktopServices::video() const { return video_.get(); }

std::string DesktopServices::handle(Service service, std::string_view function, const std::vector<std::string>& args) {
  if (service == Service::Store) {
    // "initSDK" needs nothing of ours: the store's sign-in stays out of sight.
    if (function == "sdkExit") showExitConfirm();
    return {};
  }
  if (function == "initADSDK") {
    adReady_.start();  // a second call while waiting keeps the one report
  } else if (function == "initBannerListener") {
    bannerListener_ = true;
  } else if (function == "showBanner") {
    showBanner();
  } else if (function == "showSplashAD") {
    showSplash(args);
  } else if (function == "loadVideoAD") {
    videoLoaded_ = true;
  } else if (function == "showVideoAD") {
    showVideo();
  }
  return {};
}

void DesktopServices::raise(Service service, const std::string& code) {
  // Hold the hub: a status handler may end a context, or these services, while we go on.
  std::shared_ptr<Hub> hub = hub_;
  std::vector<Context*> targets;
  for (Context* c : hub->contexts)
    if (c->service() == service) targets.push_back(c);
  const StatusEvent ev{code, ""};
  for (Context* c : targets) {
    if (!hub->host) return;
    if (std::find(hub->contexts.begin(), hub->contexts.end(), c) == hub->contexts.end()) continue;
    c->status.emit(ev);
  }
}

void DesktopServices::showExitConfirm() {
  if (exit_.get()) return;  // already asking
  ExitConfirm& dialog = present(std::make_unique<ExitConfirm>(), exit_);
  dialog.confirmed.attach(handlers_, "exitConfirmed", [this] { closeExitConfirm(true); });
  dialog.cancelled.attach(handlers_, "exitCancelled", [this] { closeExitConfirm(false); });
  // While the question stands, Enter answers 确定 and the back key (Escape on a keyboard)
  // again answers 取消. Attached now, the handler first hears the key after the one that
  // asked; it goes with the panel.
  stage_.keyDown.attach(dialog, "exitKeys", [this](KeyEvent& ev) {
    if (!exit_.get() || (ev.key != Key::Enter && ev.key != Key::Back)) return;
    ev.defaultPrevented = true;
    ev.propagationStopped = true;
    closeExitConfirm(ev.key == Key::Enter);
  });
}

void DesktopServices::closeExitConfirm(bool confirmed) {
  dismiss(exit_.get());
  updateModal();
  if (confirmed) raise(Service::Store, kReady);
}

void DesktopServices::showBanner() {
  if (!banner_.get()) present(std::make_unique<AdBanner>(), banner_);
  if (!bannerListener_) return;
  // The listener hears of the banner on the next frame, as it would from the network.
  stage_.post([hub = std::weak_ptr<Hub>(hub_)] {
    auto h = hub.lock();
    if (h && h->host) h->host->raise(Service::Ads, kBannerShown);
  });
}

void DesktopServices::showSplash(const std::vector<std::string>& args) {
  if (splash_.get()) return;
  const std::string& title =
      args.size() > kSplashTitleArg && !args[kSplashTitleArg].empty() ? args[kSplashTitleArg] : appTitle_;
  SplashAd& splash = present(std::make_unique<SplashAd>(stage_, title), splash_);
  splash.finished.attach(handlers_, "splashFinished", [this] {
    dismiss(splash_.get());
    updateModal();
  });
}

void DesktopServices::showVideo() {
  // Nothing to play before a video was loaded; one at a time.
  if (video_.get() || !videoLoaded_) return;
  videoLoaded_ = false;
  VideoAd& video = present(std::make_unique<VideoAd>(stage_), video_);
  video.finished.attach(handlers_, "videoFinished", [this] {
    dismiss(video_.get());
    updateModal();
    videoLoaded_ = true;  // the network fetches the next video by itself
    raise(Service::Ads, kVideoOver);
  });
}

template <class T>
T& DesktopServices::present(std::unique_ptr<T> panel, Shown<T>& slot) {
  T& ref = stage_.overlay().add(std::move(panel));
  slot.panel = &ref;
  slot.life = ref.lifeToken();
  restack();
  updateModal();
  return ref;
}

void DesktopServices::dismiss(DisplayObject* panel) {
  if (panel && panel->parent()) panel->parent()->removeChild(*panel);
}

void DesktopServices::restack() {
  // The banner, being no modal panel, thereby always stays below them.
  DisplayObject& layer = stage_.overlay();
  for (DisplayObject* p : std::initializer_list<DisplayObject*>{splash_.get(), video_.get(), exit_.get()})
    if (p && p->parent() == &layer) layer.bringToFront(*p);
}

void DesktopServices::updateModal() {
  const bool want = exit_.get() || splash_.get() || video_.get();
  if (want) {
    if (!modalHeld_) modalBefore_ = stage_.modal;
    modalHeld_ = true;
    stage_.modal = true;
  } else if (modalHeld_) {
    modalHeld_ = false;
    stage_.modal = modalBefore_;
  }
}

}  // namespace zoo

// The outside services of the desktop build, simulated: the store's game service (its exit
// confirmation) and its ad network (splash, banner, rewarded video), reached through native
// extension contexts and drawn on the stage's overlay above the game. Nothing is sent
// anywhere and nothing the game passes in is kept; every call answers "". All timing runs
// on Timers of the stage's steady clock, so a virtual clock drives it step by step.
//
// The stage must outlive the services. Contexts may outlive them: their calls then do nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"
#include "engine/timer.h"

namespace zoo {

class AdBanner;
class DisplayObject;
class ExitConfirm;
class SplashAd;
class Stage;
class VideoAd;

class DesktopServices : public ExtensionHost {
 public:
  // From "initADSDK" until the ad network reports itself ready ("calljavatest").
  static constexpr double kAdReadyMs = 1000;
  // The one "go ahead" status: the ad network is ready, or the player confirmed leaving.
  static constexpr const char* kReady = "calljavatest";
  static constexpr const char* kBannerShown = "bannerIsAlready";
  static constexpr const char* kVideoOver = "VideoOver";

  DesktopServices(Stage& stage, std::string storeExtensionId, std::string adExtensionId, std::string appTitle);
  ~DesktopServices() override;

  // A context of the store's or the ad network's extension; nullptr for any other identifier.
  std::unique_ptr<ExtensionContext> createContext(std::string_view extensionId) override;

  // What stands on the overlay now (nullptr: not shown).
  ExitConfirm* exitConfirm() const;
  AdBanner* banner() const;
  SplashAd* splash() const;
  VideoAd* video() const;
  // A rewarded video is ready to play.
  bool videoLoaded() const { return videoLoaded_; }

 private:
  enum class Service { Store, Ads };
  struct Hub;
  class Context;

  // One overlay panel of ours, as long as it stands in the tree.
  template <class T>
  struct Shown {
    T* panel = nullptr;
    std::weak_ptr<char> life;
    T* get() const { return life.expired() ? nullptr : panel; }
  };

  std::string handle(Service service, std::string_view function, const std::vector<std::string>& args);
  // Status code on every live context of the service.
  void raise(Service service, const std::string& code);

  void showExitConfirm();
  void closeExitConfirm(bool confirmed);
  void showBanner();
  void showSplash(const std::vector<std::string>& args);
  void showVideo();

  template <class T>
  T& present(std::unique_ptr<T> panel, Shown<T>& slot);
  void dismiss(DisplayObject* panel);
  // Draw order among our panels: banner lowest, then splash, video, the exit confirmation on top.
  void restack();
  // stage.modal on while a modal panel of ours stands, back to what it was when the last goes.
  void updateModal();

  Stage& stage_;
  std::string storeId_;
  std::string adId_;
  std::string appTitle_;
  std::shared_ptr<Hub> hub_;
  HandlerOwner handlers_;
  Timer adReady_;
  bool bannerListener_ = false;
  bool videoLoaded_ = false;
  bool modalHeld_ = false;
  bool modalBefore_ = false;
  Shown<ExitConfirm> exit_;
  Shown<AdBanner> banner_;
  Shown<SplashAd> splash_;
  Shown<VideoAd> video_;
};

}  // namespace zoo

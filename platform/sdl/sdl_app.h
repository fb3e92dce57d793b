// The application as the window runs it: its identifier, leaving when the game asks, the
// languages the player and the system ask for, and the window's title.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/platform.h"

namespace zoo {

class SdlApp : public AppControl {
 public:
  explicit SdlApp(std::string applicationId) : id_(std::move(applicationId)) {}
  std::string applicationId() const override { return id_; }
  // Asks the window's loop to end: it delivers the deactivate notification, one more frame, then leaves.
  void exitApp() override { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }
  void clearExitRequest() { exitRequested_ = false; }

  std::string requestedLanguage() const override { return requested_; }
  std::string systemLanguage() const override { return system_; }
  void setRequestedLanguage(std::string code) { requested_ = std::move(code); }
  void setSystemLanguage(std::string name) { system_ = std::move(name); }

  void setTitle(const std::string& title) override {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
  }
  const std::string& title() const { return title_; }
  // The window the title goes to (nullptr: none yet, or none any more).
  void attachWindow(SDL_Window* window) {
    window_ = window;
    if (window_ && !title_.empty()) SDL_SetWindowTitle(window_, title_.c_str());
  }

 private:
  std::string id_;
  bool exitRequested_ = false;
  std::string requested_;
  std::string system_;
  std::string title_;
  SDL_Window* window_ = nullptr;
};

}  // namespace zoo

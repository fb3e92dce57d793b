// The application as the window runs it: its identifier, and leaving when the game asks.
#pragma once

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

 private:
  std::string id_;
  bool exitRequested_ = false;
};

}  // namespace zoo
